      *> Converse block of converse-panel: length list 38, the converse
      *> data (20 words), the converse names (122 bytes), the window
      *> position (3 words) and the options (2 letters). The caller's
      *> data areas follow in the same block, their lengths in the
      *> list (user areas 1 to 3): COPY this book under an 01 level of
      *> the program's own and put the data area right after it.
      *>     01  CONVERSE-BLOCK.
      *>         COPY wdxconv.
      *>         05  CUSTOMER-RECORD. ...
      *> The runtime writes the ending key into WDX-CONVERSE-KEY, the
      *> field the conversation ended in into WDX-CONVERSE-FIELD-NAME
      *> and the typed values into the data area.
           05  WDX-CONVERSE-RETURN-CODE    PIC 9(4) COMP-5.
           05  WDX-CONVERSE-LIST-LENGTH    PIC 9(4) COMP-5 VALUE 38.
           05  WDX-CONVERSE-DATA-LENGTH    PIC 9(4) COMP-5 VALUE 40.
           05  WDX-CONVERSE-NAMES-LENGTH   PIC 9(4) COMP-5 VALUE 122.
           05  WDX-CONVERSE-POSITION-LENGTH PIC 9(4) COMP-5 VALUE 6.
           05  WDX-CONVERSE-OPTIONS-LENGTH PIC 9(4) COMP-5 VALUE 2.
           05  WDX-CONVERSE-AREA-LENGTH    PIC 9(4) COMP-5 VALUE 0
                                           OCCURS 3 TIMES.
           05  WDX-CONVERSE-SKIPPED-LENGTH PIC 9(4) COMP-5 VALUE 0.
           05  WDX-CONVERSE-FOURTH-AREA    PIC 9(4) COMP-5 VALUE 0.
           05  FILLER                      PIC X(6) VALUE LOW-VALUES.
      *>   Lengths of areas of 64 KB or more, read when the word
      *>   length of the area is 0.
           05  WDX-CONVERSE-LONG-LENGTH    PIC 9(9) COMP-5 VALUE 0
                                           OCCURS 3 TIMES.
           05  WDX-CONVERSE-DATA.
      *>       Out: the key that ended the conversation; 0 before.
               10  WDX-CONVERSE-KEY        PIC S9(4) COMP-5 VALUE 0.
      *>       In: the field to go to (id, else number, else tab
      *>       position; 0 none). Out: the field the next one starts on.
               10  WDX-CONVERSE-NEXT-FIELD PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-NEXT-NUMBER PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-NEXT-TAB   PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-NEXT-OCCURRENCE
                                           PIC S9(4) COMP-5 VALUE 0.
      *>       Out: the field the conversation ended in.
               10  WDX-CONVERSE-FIELD      PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-FIELD-NUMBER PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-FIELD-TAB  PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-OCCURRENCE PIC S9(4) COMP-5 VALUE 0.
      *>       Out: what came with the ending (a menu item, a field).
               10  WDX-CONVERSE-VALUE      PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-MODE-FLAGS PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-CURSOR-ROW PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-CURSOR-COLUMN PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-FIELD-ROW  PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-FIELD-COLUMN PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-SCROLL-REQUEST PIC S9(4) COMP-5 VALUE 0.
               10  FILLER                  PIC X(8) VALUE LOW-VALUES.
           05  WDX-CONVERSE-NAMES.
      *>       The panel to converse, in the library that is open.
               10  WDX-CONVERSE-PANEL-NAME PIC X(8).
               10  WDX-CONVERSE-NEXT-FIELD-NAME PIC X(30) VALUE SPACES.
               10  WDX-CONVERSE-FIELD-NAME PIC X(30) VALUE SPACES.
               10  WDX-CONVERSE-CONTROL-VALUE PIC X(30) VALUE SPACES.
      *>       Letters that change how a conversation ends and waits;
      *>       LOW-VALUE for each gives the usual conversation.
               10  WDX-CONVERSE-SWITCH-ENDS PIC X VALUE LOW-VALUE.
               10  WDX-CONVERSE-RESIZE-ENDS PIC X VALUE LOW-VALUE.
               10  WDX-CONVERSE-CLICK-ENDS PIC X VALUE LOW-VALUE.
               10  WDX-CONVERSE-MOUSE-REQUEST PIC X VALUE LOW-VALUE.
               10  WDX-CONVERSE-WAIT-MODE  PIC X VALUE LOW-VALUE.
               10  WDX-CONVERSE-CURSOR-SHOW PIC X VALUE LOW-VALUE.
      *>       "y" after the user changed a field's value.
               10  WDX-CONVERSE-MODIFIED   PIC X VALUE LOW-VALUE.
               10  WDX-CONVERSE-TIME-OUT   PIC X VALUE LOW-VALUE.
               10  WDX-CONVERSE-CHILD-PANEL PIC X(8) VALUE SPACES.
               10  WDX-CONVERSE-LAST-CHILD PIC X(8) VALUE SPACES.
      *>   A place for a window that converse-panel opens (first word
      *>   not 0), and the options: open "y" opens the window first.
           05  WDX-CONVERSE-POSITION.
               10  WDX-CONVERSE-POSITION-GIVEN PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-WINDOW-ROW PIC S9(4) COMP-5 VALUE 0.
               10  WDX-CONVERSE-WINDOW-COLUMN PIC S9(4) COMP-5 VALUE 0.
           05  WDX-CONVERSE-OPTIONS.
               10  WDX-CONVERSE-OPEN       PIC X VALUE SPACE.
               10  WDX-CONVERSE-DISPLAY    PIC X VALUE SPACE.
