      *> Static item block of put-static and get-static: length list 10,
      *> the fixed part (12: id, row, column, width, height, font id),
      *> the type part (4: colour id, kind, justification, flags), the
      *> text area and the text length. get-static finds the item by
      *> id, row and column; text length 0 asks for the whole text.
       01  WDX-STATIC-BLOCK.
           05  WDX-STATIC-RETURN-CODE  PIC S9(4) COMP-5.
           05  WDX-STATIC-LIST-LENGTH  PIC 9(4) COMP-5 VALUE 10.
           05  WDX-STATIC-FIXED-LENGTH PIC 9(4) COMP-5 VALUE 12.
           05  WDX-STATIC-TYPE-LENGTH  PIC 9(4) COMP-5 VALUE 4.
           05  WDX-STATIC-TEXT-AREA    PIC 9(4) COMP-5 VALUE 40.
           05  WDX-STATIC-TEXT-LENGTH  PIC 9(4) COMP-5 VALUE 0.
           05  WDX-STATIC-FIXED.
               10  WDX-STATIC-ID       PIC S9(4) COMP-5.
               10  WDX-STATIC-ROW      PIC S9(4) COMP-5.
               10  WDX-STATIC-COLUMN   PIC S9(4) COMP-5.
               10  WDX-STATIC-WIDTH    PIC S9(4) COMP-5.
               10  WDX-STATIC-HEIGHT   PIC S9(4) COMP-5.
               10  WDX-STATIC-FONT     PIC S9(4) COMP-5.
           05  WDX-STATIC-TYPE.
               10  WDX-STATIC-COLOUR   PIC X VALUE LOW-VALUE.
               10  WDX-STATIC-KIND     PIC X VALUE LOW-VALUE.
               10  WDX-STATIC-JUSTIFY  PIC X VALUE LOW-VALUE.
               10  WDX-STATIC-FLAGS    PIC X VALUE LOW-VALUE.
           05  WDX-STATIC-TEXT         PIC X(40).
