      *> Window block of open-window: length list 10/50/38/title area.
      *> The fixed part holds the window's size in cells, its place
      *> (row in 4 pixels, column in 2; -9999 for both centres it on
      *> the screen) and its title and menu rows; the options part its
      *> name, the panel it shows and its show mode ("y": a record of
      *> the runtime only, no Windows window; LOW-VALUE: shown).
       01  WDX-WINDOW-BLOCK.
           05  WDX-WINDOW-RETURN-CODE  PIC 9(4) COMP-5.
           05  WDX-WINDOW-LIST-LENGTH  PIC 9(4) COMP-5 VALUE 10.
           05  WDX-WINDOW-FIXED-LENGTH PIC 9(4) COMP-5 VALUE 50.
           05  WDX-WINDOW-OPTIONS-LENGTH PIC 9(4) COMP-5 VALUE 38.
           05  WDX-WINDOW-TITLE-AREA   PIC 9(4) COMP-5 VALUE 40.
           05  WDX-WINDOW-TITLE-LENGTH PIC 9(4) COMP-5 VALUE 0.
           05  WDX-WINDOW-FIXED.
               10  WDX-WINDOW-ID       PIC S9(4) COMP-5 VALUE 0.
               10  WDX-WINDOW-OWNER    PIC S9(4) COMP-5 VALUE 0.
               10  FILLER              PIC X(4) VALUE LOW-VALUES.
               10  WDX-WINDOW-COLUMNS  PIC S9(4) COMP-5 VALUE 80.
               10  WDX-WINDOW-ROWS     PIC S9(4) COMP-5 VALUE 25.
               10  WDX-WINDOW-ROW      PIC S9(4) COMP-5 VALUE 0.
               10  WDX-WINDOW-COLUMN   PIC S9(4) COMP-5 VALUE 0.
               10  FILLER              PIC X(8) VALUE LOW-VALUES.
               10  WDX-WINDOW-TITLE-ROWS PIC S9(4) COMP-5 VALUE 0.
               10  WDX-WINDOW-MENU-ROWS PIC S9(4) COMP-5 VALUE 0.
               10  FILLER              PIC X(22) VALUE LOW-VALUES.
           05  WDX-WINDOW-OPTIONS.
               10  WDX-WINDOW-NAME     PIC X(8).
               10  WDX-WINDOW-PANEL    PIC X(8) VALUE SPACES.
               10  WDX-WINDOW-MENU     PIC X(8) VALUE SPACES.
               10  FILLER              PIC X(5) VALUE LOW-VALUES.
               10  WDX-WINDOW-SHOW-MODE PIC X VALUE "y".
               10  FILLER              PIC X(8) VALUE LOW-VALUES.
           05  WDX-WINDOW-TITLE        PIC X(40) VALUE SPACES.
