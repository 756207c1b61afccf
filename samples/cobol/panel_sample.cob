       IDENTIFICATION DIVISION.
       PROGRAM-ID. PANEL-SAMPLE.
      *> An application defines a panel item by item and keeps it in a
      *> panel library: it opens a window that needs no Windows window,
      *> makes the panel with put-panel, puts three fields (out of row
      *> order) and a static text, writes the panel to the library,
      *> closes the window, loads the panel again in a new window and
      *> reads the items back by name, in field order and by position.
      *> Last it shows the panel in a Windows window (display-panel),
      *> for PANEL_SAMPLE_HOLD seconds when that is set, and closes it.
      *> Each call and its result are printed and checked; a mismatch
      *> ends the program with a non-zero RETURN-CODE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY wdxcode.
       COPY wdxfile.
       COPY wdxname.
       COPY wdxtext.
       COPY wdxrept.
       COPY wdxwin.
       COPY wdxpanl.
       COPY wdxfld.
       COPY wdxstat.

       01  LIBRARY-PATH                PIC X(260) VALUE "panels.pan".

      *> The fields of the panel, in the order they are put: the
      *> runtime numbers them 1, 2, 3 in that order and keeps their
      *> records in row order.
       01  FIELD-VALUES.
           05  FILLER PIC X(30) VALUE "CUSTOMER-BALANCE".
           05  FILLER PIC X(20) VALUE "Balance".
           05  FILLER PIC S9(4) COMP-5 VALUE 4.
           05  FILLER PIC S9(4) COMP-5 VALUE 10.
           05  FILLER PIC X     VALUE "n".
           05  FILLER PIC X(12) VALUE "1250.00".
           05  FILLER PIC X(30) VALUE "CUSTOMER-NUMBER".
           05  FILLER PIC X(20) VALUE "Number".
           05  FILLER PIC S9(4) COMP-5 VALUE 2.
           05  FILLER PIC S9(4) COMP-5 VALUE 6.
           05  FILLER PIC X     VALUE "n".
           05  FILLER PIC X(12) VALUE "10042".
           05  FILLER PIC X(30) VALUE "CUSTOMER-NAME".
           05  FILLER PIC X(20) VALUE "Name".
           05  FILLER PIC S9(4) COMP-5 VALUE 3.
           05  FILLER PIC S9(4) COMP-5 VALUE 30.
           05  FILLER PIC X     VALUE LOW-VALUE.
           05  FILLER PIC X(12) VALUE "A. Smith".
       01  FIELD-TABLE REDEFINES FIELD-VALUES.
           05  FIELD-ENTRY OCCURS 3 TIMES.
               10  FIELD-NAME          PIC X(30).
               10  FIELD-CAPTION       PIC X(20).
               10  FIELD-ROW           PIC S9(4) COMP-5.
               10  FIELD-LENGTH        PIC S9(4) COMP-5.
               10  FIELD-TYPE          PIC X.
               10  FIELD-INITIAL       PIC X(12).
       01  FIELD-INDEX                 PIC 9(4) COMP-5.
       01  CAPTION-LENGTH              PIC 9(4) COMP-5.
       01  INITIAL-LENGTH              PIC 9(4) COMP-5.
      *> Field numbers in the order of the records: by row.
       01  ROW-ORDER-VALUES.
           05  FILLER PIC 9(4) COMP-5 VALUE 2.
           05  FILLER PIC 9(4) COMP-5 VALUE 3.
           05  FILLER PIC 9(4) COMP-5 VALUE 1.
       01  ROW-ORDER REDEFINES ROW-ORDER-VALUES.
           05  ROW-ORDER-NUMBER        PIC 9(4) COMP-5 OCCURS 3 TIMES.
       01  WALKED                      PIC 9(4) COMP-5.
       01  STATIC-CAPTION              PIC X(16)
                                       VALUE "Customer details".
      *> How long the shown window stays on the screen (seconds, from
      *> PANEL_SAMPLE_HOLD; 0 closes it at once).
       01  HOLD-TEXT                   PIC X(4) VALUE SPACES.
       01  HOLD-SECONDS                PIC 9(4) COMP-5 VALUE 0.

       PROCEDURE DIVISION.
       MAIN-LINE.
           MOVE "panel_sample" TO SAMPLE-NAME
           DISPLAY "panel_sample: a panel defined item by item"

           PERFORM SET-UNATTENDED

           MOVE WDX-CREATE-FILE TO WDX-FUNCTION-CODE
           MOVE "w" TO WDX-FILE-MODE
           MOVE "n" TO WDX-FILE-SHARE
           MOVE LIBRARY-PATH TO WDX-FILE-PATH
           PERFORM CALL-WITH-FILE-BLOCK
           MOVE "create-file panels.pan for writing" TO CALL-TEXT
           MOVE WDX-FILE-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           MOVE "ORDERS" TO WDX-WINDOW-NAME
           PERFORM OPEN-RECORD-WINDOW

           MOVE WDX-PUT-PANEL TO WDX-FUNCTION-CODE
           MOVE "CUSTOMER" TO WDX-PANEL-NAME
           MOVE 60 TO WDX-PANEL-WIDTH
           MOVE 8 TO WDX-PANEL-HEIGHT
           MOVE 8 TO WDX-PANEL-TEXT-LENGTH(1)
           MOVE 16 TO WDX-PANEL-TEXT-LENGTH(2)
           MOVE 24 TO WDX-PANEL-TEXTS-LENGTH
           MOVE "CustomerCustomer details" TO WDX-PANEL-TEXTS
           MOVE 9999 TO WDX-PANEL-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-PANEL-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           MOVE "put-panel CUSTOMER" TO CALL-TEXT
           MOVE WDX-PANEL-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           PERFORM PUT-ONE-FIELD VARYING FIELD-INDEX FROM 1 BY 1
               UNTIL FIELD-INDEX > 3

           MOVE WDX-PUT-STATIC TO WDX-FUNCTION-CODE
           MOVE 1 TO WDX-STATIC-ID
           MOVE 0 TO WDX-STATIC-ROW
           MOVE 2 TO WDX-STATIC-COLUMN
           MOVE 160 TO WDX-STATIC-WIDTH
           MOVE 0 TO WDX-STATIC-HEIGHT
           MOVE 0 TO WDX-STATIC-FONT
           MOVE 16 TO WDX-STATIC-TEXT-LENGTH
           MOVE STATIC-CAPTION TO WDX-STATIC-TEXT
           PERFORM CALL-WITH-STATIC-BLOCK
           MOVE "put-static ""Customer details""" TO CALL-TEXT
           MOVE WDX-STATIC-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           MOVE WDX-WRITE-PANEL TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "write-panel CUSTOMER to panels.pan" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           MOVE WDX-CLOSE-WINDOW TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "close-window ORDERS" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           PERFORM CLOSE-LIBRARY

      *>   The panel is only in the file now: read it from there.
           MOVE WDX-OPEN-FILE TO WDX-FUNCTION-CODE
           MOVE "r" TO WDX-FILE-MODE
           MOVE "n" TO WDX-FILE-SHARE
           MOVE LIBRARY-PATH TO WDX-FILE-PATH
           PERFORM CALL-WITH-FILE-BLOCK
           MOVE "open-file panels.pan for reading" TO CALL-TEXT
           MOVE WDX-FILE-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           MOVE "REVIEW" TO WDX-WINDOW-NAME
           PERFORM OPEN-RECORD-WINDOW

           MOVE WDX-LOAD-PANEL TO WDX-FUNCTION-CODE
           MOVE "CUSTOMER" TO WDX-NAME
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "load-panel CUSTOMER" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           PERFORM GET-FIELD-BY-NAME VARYING FIELD-INDEX FROM 1 BY 1
               UNTIL FIELD-INDEX > 3
           PERFORM WALK-FIELDS
           PERFORM GET-THE-STATIC

           MOVE WDX-CLOSE-WINDOW TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "close-window REVIEW" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           PERFORM SHOW-THE-PANEL
           PERFORM CLOSE-LIBRARY

           PERFORM END-SAMPLE.

      *> The calls of this sample's own blocks; the shared ones and the
      *> reporting are in wdxcalls.
       CALL-WITH-FIELD-BLOCK.
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-FIELD-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL.

       CALL-WITH-STATIC-BLOCK.
           MOVE 9999 TO WDX-STATIC-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-STATIC-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL.

       OPEN-RECORD-WINDOW.
           MOVE WDX-OPEN-WINDOW TO WDX-FUNCTION-CODE
           MOVE 0 TO WDX-WINDOW-ID
           MOVE 9999 TO WDX-WINDOW-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-WINDOW-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           MOVE SPACES TO CALL-TEXT
           STRING "open-window " WDX-WINDOW-NAME " (no Windows window)"
               DELIMITED BY SIZE INTO CALL-TEXT
           MOVE WDX-WINDOW-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

      *> The caption is text 1 of the field; no other text is given.
      *> The panel read back, shown in a Windows window centred on the
      *> screen, with a label before each field.
       SHOW-THE-PANEL.
           MOVE WDX-OPEN-WINDOW TO WDX-FUNCTION-CODE
           MOVE "SHOWN" TO WDX-WINDOW-NAME
           MOVE 0 TO WDX-WINDOW-ID
           MOVE 62 TO WDX-WINDOW-COLUMNS
           MOVE 7 TO WDX-WINDOW-ROWS
           MOVE -9999 TO WDX-WINDOW-ROW WDX-WINDOW-COLUMN
           MOVE 1 TO WDX-WINDOW-TITLE-ROWS
           MOVE 16 TO WDX-WINDOW-TITLE-LENGTH
           MOVE STATIC-CAPTION TO WDX-WINDOW-TITLE
           MOVE LOW-VALUE TO WDX-WINDOW-SHOW-MODE
           MOVE 9999 TO WDX-WINDOW-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-WINDOW-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           MOVE "open-window SHOWN (a Windows window)" TO CALL-TEXT
           MOVE WDX-WINDOW-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           MOVE WDX-LOAD-PANEL TO WDX-FUNCTION-CODE
           MOVE "CUSTOMER" TO WDX-NAME
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "load-panel CUSTOMER into SHOWN" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           PERFORM PUT-ONE-LABEL VARYING FIELD-INDEX FROM 1 BY 1
               UNTIL FIELD-INDEX > 3

           MOVE WDX-DISPLAY-PANEL TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "display-panel CUSTOMER" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           ACCEPT HOLD-TEXT FROM ENVIRONMENT "PANEL_SAMPLE_HOLD"
           IF HOLD-TEXT NOT = SPACES
               MOVE FUNCTION NUMVAL(HOLD-TEXT) TO HOLD-SECONDS
               DISPLAY "      shown for " HOLD-SECONDS " seconds"
               CALL "C$SLEEP" USING HOLD-SECONDS
           END-IF

           MOVE WDX-CLOSE-WINDOW TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "close-window SHOWN" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

       PUT-ONE-LABEL.
           MOVE WDX-PUT-STATIC TO WDX-FUNCTION-CODE
           COMPUTE WDX-STATIC-ID = FIELD-INDEX + 1
           MOVE FIELD-ROW(FIELD-INDEX) TO WDX-STATIC-ROW
           MOVE 4 TO WDX-STATIC-COLUMN
           MOVE 0 TO WDX-STATIC-WIDTH WDX-STATIC-HEIGHT WDX-STATIC-FONT
           PERFORM MEASURE-CAPTION
           MOVE CAPTION-LENGTH TO WDX-STATIC-TEXT-LENGTH
           MOVE FIELD-CAPTION(FIELD-INDEX) TO WDX-STATIC-TEXT
           PERFORM CALL-WITH-STATIC-BLOCK
           MOVE SPACES TO CALL-TEXT
           STRING "put-static " DELIMITED BY SIZE
               FIELD-CAPTION(FIELD-INDEX) DELIMITED BY SPACE
               INTO CALL-TEXT
           MOVE WDX-STATIC-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

       PUT-ONE-FIELD.
           MOVE WDX-PUT-FIELD TO WDX-FUNCTION-CODE
           MOVE LOW-VALUES TO WDX-FIELD-BASE WDX-FIELD-TEXT-LENGTHS
           MOVE SPACES TO WDX-FIELD-ATTRIBUTES WDX-FIELD-TEXTS
           MOVE FIELD-ROW(FIELD-INDEX) TO WDX-FIELD-ROW
           MOVE 20 TO WDX-FIELD-COLUMN
           COMPUTE WDX-FIELD-WIDTH = FIELD-LENGTH(FIELD-INDEX) * 10
           MOVE FIELD-LENGTH(FIELD-INDEX) TO
               WDX-FIELD-MAXIMUM-LENGTH WDX-FIELD-PROGRAM-LENGTH
           MOVE FIELD-NAME(FIELD-INDEX) TO WDX-FIELD-NAME
           MOVE FIELD-TYPE(FIELD-INDEX) TO WDX-FIELD-DATA-TYPE
           MOVE LOW-VALUE TO WDX-FIELD-CONTROL-KIND
      *>   Drawn in the library's light blue (colour 252) in a 3-D
      *>   frame, showing its initial value.
           MOVE X"FC" TO WDX-FIELD-COLOUR
           MOVE "3" TO WDX-FIELD-BORDER-TYPE
           PERFORM MEASURE-CAPTION
           MOVE 12 TO INITIAL-LENGTH
           PERFORM UNTIL INITIAL-LENGTH = 0
                   OR FIELD-INITIAL(FIELD-INDEX)(INITIAL-LENGTH:1)
                       NOT = SPACE
               SUBTRACT 1 FROM INITIAL-LENGTH
           END-PERFORM
           MOVE CAPTION-LENGTH TO WDX-FIELD-TEXT-LENGTH(2)
           MOVE INITIAL-LENGTH TO WDX-FIELD-TEXT-LENGTH(3)
           COMPUTE WDX-FIELD-TEXTS-LENGTH =
               CAPTION-LENGTH + INITIAL-LENGTH
           MOVE FIELD-CAPTION(FIELD-INDEX) TO WDX-FIELD-TEXTS
           MOVE FIELD-INITIAL(FIELD-INDEX)(1:INITIAL-LENGTH) TO
               WDX-FIELD-TEXTS(CAPTION-LENGTH + 1:INITIAL-LENGTH)
           MOVE 9999 TO WDX-FIELD-RETURN-CODE
           PERFORM CALL-WITH-FIELD-BLOCK
           MOVE SPACES TO CALL-TEXT
           STRING "put-field " DELIMITED BY SIZE
               FIELD-NAME(FIELD-INDEX) DELIMITED BY SPACE INTO CALL-TEXT
           MOVE WDX-FIELD-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

       MEASURE-CAPTION.
           MOVE 20 TO CAPTION-LENGTH
           PERFORM UNTIL CAPTION-LENGTH = 0
                   OR FIELD-CAPTION(FIELD-INDEX)(CAPTION-LENGTH:1)
                       NOT = SPACE
               SUBTRACT 1 FROM CAPTION-LENGTH
           END-PERFORM.

      *> A get-field block asks by name when the number is 0, for the
      *> whole texts when every text length is 0.
       CLEAR-FIELD-REQUEST.
           MOVE LOW-VALUES TO WDX-FIELD-BASE WDX-FIELD-TEXT-LENGTHS
           MOVE 80 TO WDX-FIELD-TEXTS-LENGTH
           MOVE SPACES TO WDX-FIELD-ATTRIBUTES WDX-FIELD-TEXTS.

       GET-FIELD-BY-NAME.
           MOVE WDX-GET-FIELD TO WDX-FUNCTION-CODE
           PERFORM CLEAR-FIELD-REQUEST
           MOVE FIELD-NAME(FIELD-INDEX) TO WDX-FIELD-NAME
           MOVE 9999 TO WDX-FIELD-RETURN-CODE
           PERFORM CALL-WITH-FIELD-BLOCK
           MOVE SPACES TO CALL-TEXT
           STRING "get-field " DELIMITED BY SIZE
               FIELD-NAME(FIELD-INDEX) DELIMITED BY SPACE INTO CALL-TEXT
           MOVE WDX-FIELD-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           MOVE "      field number" TO CALL-TEXT
           MOVE WDX-FIELD-NUMBER TO GOT-RESULT
           MOVE FIELD-INDEX TO WANT-RESULT
           PERFORM REPORT-RESULT
           MOVE "      row" TO CALL-TEXT
           MOVE WDX-FIELD-ROW TO GOT-RESULT
           MOVE FIELD-ROW(FIELD-INDEX) TO WANT-RESULT
           PERFORM REPORT-RESULT
           PERFORM MEASURE-CAPTION
           MOVE "      caption length" TO CALL-TEXT
           MOVE WDX-FIELD-TEXT-LENGTH(2) TO GOT-RESULT
           MOVE CAPTION-LENGTH TO WANT-RESULT
           PERFORM REPORT-RESULT
           IF WDX-FIELD-TEXT-LENGTH(1) = 0
                   AND WDX-FIELD-TEXTS(1:CAPTION-LENGTH)
                       = FIELD-CAPTION(FIELD-INDEX)(1:CAPTION-LENGTH)
               DISPLAY "      caption """
                   WDX-FIELD-TEXTS(1:CAPTION-LENGTH) """"
           ELSE
               ADD 1 TO MISMATCHES
               DISPLAY "      caption """ WDX-FIELD-TEXTS(1:20)
                   """ MISMATCH, want """
                   FIELD-CAPTION(FIELD-INDEX) """"
           END-IF.

      *> get-next-field from -1: the records come in row order, and
      *> the walk ends with 1.
       WALK-FIELDS.
           MOVE WDX-GET-NEXT-FIELD TO WDX-FUNCTION-CODE
           PERFORM CLEAR-FIELD-REQUEST
           MOVE -1 TO WDX-FIELD-RETURN-CODE
           MOVE 0 TO WALKED
           PERFORM CALL-WITH-FIELD-BLOCK
           PERFORM UNTIL WDX-FIELD-RETURN-CODE NOT = 0 OR WALKED = 3
               ADD 1 TO WALKED
               MOVE SPACES TO CALL-TEXT
               STRING "get-next-field " DELIMITED BY SIZE
                   WDX-FIELD-NAME DELIMITED BY SPACE INTO CALL-TEXT
               MOVE WDX-FIELD-NUMBER TO GOT-RESULT
               MOVE ROW-ORDER-NUMBER(WALKED) TO WANT-RESULT
               PERFORM REPORT-RESULT
               PERFORM CLEAR-FIELD-REQUEST
               MOVE 0 TO WDX-FIELD-RETURN-CODE
               PERFORM CALL-WITH-FIELD-BLOCK
           END-PERFORM
           MOVE "get-next-field after the last field" TO CALL-TEXT
           MOVE WDX-FIELD-RETURN-CODE TO GOT-RESULT
           MOVE 1 TO WANT-RESULT
           PERFORM REPORT-RESULT.

       GET-THE-STATIC.
           MOVE WDX-GET-STATIC TO WDX-FUNCTION-CODE
           MOVE 1 TO WDX-STATIC-ID
           MOVE 0 TO WDX-STATIC-ROW
           MOVE 2 TO WDX-STATIC-COLUMN
           MOVE 0 TO WDX-STATIC-TEXT-LENGTH
           MOVE 40 TO WDX-STATIC-TEXT-AREA
           MOVE SPACES TO WDX-STATIC-TEXT
           PERFORM CALL-WITH-STATIC-BLOCK
           MOVE "get-static 1 at row 0, column 2" TO CALL-TEXT
           MOVE WDX-STATIC-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           MOVE "      text length" TO CALL-TEXT
           MOVE WDX-STATIC-TEXT-LENGTH TO GOT-RESULT
           MOVE 16 TO WANT-RESULT
           PERFORM REPORT-RESULT
           IF WDX-STATIC-TEXT(1:16) = STATIC-CAPTION
               DISPLAY "      text """ WDX-STATIC-TEXT(1:16) """"
           ELSE
               ADD 1 TO MISMATCHES
               DISPLAY "      text """ WDX-STATIC-TEXT(1:16)
                   """ MISMATCH, want """ STATIC-CAPTION """"
           END-IF
           MOVE 40 TO WDX-STATIC-TEXT-AREA.

       COPY wdxcalls.
