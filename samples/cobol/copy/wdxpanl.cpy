      *> Panel definition block of put-panel: a panel record whose first
      *> word is the return code. Length list 30: the fixed part (48),
      *> the options part (76), the texts and the lengths of texts 0
      *> to 7 (description, title, ...); the last two words mark the
      *> 32-bit form of the fixed part, whose extension starts at 40.
       01  WDX-PANEL-BLOCK.
           05  WDX-PANEL-RETURN-CODE   PIC 9(4) COMP-5.
           05  WDX-PANEL-LIST-LENGTH   PIC 9(4) COMP-5 VALUE 30.
           05  WDX-PANEL-FIXED-LENGTH  PIC 9(4) COMP-5 VALUE 48.
           05  WDX-PANEL-OPTIONS-LENGTH PIC 9(4) COMP-5 VALUE 76.
           05  WDX-PANEL-TEXTS-LENGTH  PIC 9(4) COMP-5 VALUE 0.
           05  WDX-PANEL-TEXT-LENGTHS.
               10  WDX-PANEL-TEXT-LENGTH PIC 9(4) COMP-5 VALUE 0
                                       OCCURS 8 TIMES.
           05  FILLER                  PIC 9(4) COMP-5 VALUE 0.
           05  WDX-PANEL-WIDE-MARK     PIC S9(4) COMP-5 VALUE -1.
           05  WDX-PANEL-WIDE-OFFSET   PIC 9(4) COMP-5 VALUE 40.
           05  WDX-PANEL-FIXED.
               10  WDX-PANEL-WIDTH     PIC S9(4) COMP-5 VALUE 0.
               10  WDX-PANEL-HEIGHT    PIC S9(4) COMP-5 VALUE 0.
               10  FILLER              PIC X(30) VALUE LOW-VALUES.
               10  WDX-PANEL-CELL-WIDTH PIC S9(4) COMP-5 VALUE 8.
               10  WDX-PANEL-CELL-HEIGHT PIC S9(4) COMP-5 VALUE 16.
               10  FILLER              PIC X(10) VALUE LOW-VALUES.
           05  WDX-PANEL-OPTIONS.
               10  WDX-PANEL-NAME      PIC X(8).
               10  WDX-PANEL-MENU      PIC X(8) VALUE SPACES.
               10  FILLER              PIC X(58) VALUE LOW-VALUES.
               10  WDX-PANEL-BORDER    PIC X VALUE "d".
               10  FILLER              PIC X VALUE LOW-VALUE.
           05  WDX-PANEL-TEXTS         PIC X(80) VALUE SPACES.
