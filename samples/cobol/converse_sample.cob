       IDENTIFICATION DIVISION.
       PROGRAM-ID. CONVERSE-SAMPLE.
      *> A customer form that the user fills in. The program defines
      *> the panel CUSTOMER (three entry fields and their labels) and
      *> keeps it in its own panel library, opens a window and
      *> converses the panel with converse-panel: the runtime shows
      *> the customer record, the user types, moves with Tab and ends
      *> the conversation with Enter or F3. After each conversation the
      *> program shows the key that ended it and the record as the
      *> user left it; Enter converses again, F3 (or closing the
      *> window) ends the program.
      *> Each setting-up call and its result are printed and checked; a
      *> mismatch ends the program with a non-zero RETURN-CODE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY wdxcode.
       COPY wdxkeys.
       COPY wdxfile.
       COPY wdxname.
       COPY wdxtext.
       COPY wdxrept.
       COPY wdxwin.
       COPY wdxpanl.
       COPY wdxfld.
       COPY wdxstat.

       01  LIBRARY-PATH                PIC X(260) VALUE "customer.pan".

      *> The converse block with the customer record behind it: the
      *> runtime shows the record's fields in the panel's entry fields
      *> and stores what the user types back into them.
       01  CONVERSE-BLOCK.
           COPY wdxconv.
           05  CUSTOMER-RECORD.
               10  CUSTOMER-NUMBER     PIC X(6).
               10  CUSTOMER-NAME       PIC X(30).
               10  CUSTOMER-BALANCE    PIC 9(6)V99.

      *> The panel's fields: where each stands, how long it is, where
      *> its data lies in CUSTOMER-RECORD, its type ("n" numeric) and
      *> its edit mask. The balance is shown as 1,250.00 and kept as
      *> eight digits.
       01  FIELD-VALUES.
           05  FILLER PIC X(30) VALUE "CUSTOMER-NUMBER".
           05  FILLER PIC X(10) VALUE "Number".
           05  FILLER PIC S9(4) COMP-5 VALUE 1.
           05  FILLER PIC S9(4) COMP-5 VALUE 6.
           05  FILLER PIC S9(4) COMP-5 VALUE 0.
           05  FILLER PIC S9(4) COMP-5 VALUE 6.
           05  FILLER PIC X     VALUE LOW-VALUE.
           05  FILLER PIC X(12) VALUE SPACES.
           05  FILLER PIC X(30) VALUE "CUSTOMER-NAME".
           05  FILLER PIC X(10) VALUE "Name".
           05  FILLER PIC S9(4) COMP-5 VALUE 2.
           05  FILLER PIC S9(4) COMP-5 VALUE 30.
           05  FILLER PIC S9(4) COMP-5 VALUE 6.
           05  FILLER PIC S9(4) COMP-5 VALUE 30.
           05  FILLER PIC X     VALUE LOW-VALUE.
           05  FILLER PIC X(12) VALUE SPACES.
           05  FILLER PIC X(30) VALUE "CUSTOMER-BALANCE".
           05  FILLER PIC X(10) VALUE "Balance".
           05  FILLER PIC S9(4) COMP-5 VALUE 3.
           05  FILLER PIC S9(4) COMP-5 VALUE 10.
           05  FILLER PIC S9(4) COMP-5 VALUE 36.
           05  FILLER PIC S9(4) COMP-5 VALUE 8.
           05  FILLER PIC X     VALUE "n".
           05  FILLER PIC X(12) VALUE "ZZZ,ZZ9.99".
       01  FIELD-TABLE REDEFINES FIELD-VALUES.
           05  FIELD-ENTRY OCCURS 3 TIMES.
               10  FIELD-NAME          PIC X(30).
               10  FIELD-LABEL         PIC X(10).
               10  FIELD-ROW           PIC S9(4) COMP-5.
               10  FIELD-LENGTH        PIC S9(4) COMP-5.
               10  FIELD-DATA-OFFSET   PIC S9(4) COMP-5.
               10  FIELD-DATA-LENGTH   PIC S9(4) COMP-5.
               10  FIELD-TYPE          PIC X.
               10  FIELD-MASK          PIC X(12).
       01  FIELD-INDEX                 PIC 9(4) COMP-5.
       01  TEXT-LENGTH                 PIC 9(4) COMP-5.
       01  MASK-LENGTH                 PIC 9(4) COMP-5.

      *> The panel's key lists. The cursor keys: the key in place n
      *> does the n-th cursor action (left, right, up, down, next
      *> field, previous field, two more of them, delete, backspace,
      *> erase to the end, insert, home, end; 0 is no key). The
      *> control keys end a conversation.
       01  CURSOR-KEYS.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-LEFT.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-RIGHT.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-UP.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-DOWN.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-TAB.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-SHIFT-TAB.
           05  FILLER PIC S9(4) COMP-5 VALUE 0.
           05  FILLER PIC S9(4) COMP-5 VALUE 0.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-DELETE.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-BACKSPACE.
           05  FILLER PIC S9(4) COMP-5 VALUE 0.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-INSERT.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-HOME.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-END.
       01  CONTROL-KEYS.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-ENTER.
           05  FILLER PIC S9(4) COMP-5 VALUE WDX-KEY-F3.

       01  PANEL-TITLE                 PIC X(16)
                                       VALUE "Customer".
       01  HINT-TEXT                   PIC X(40) VALUE
               "Enter: take the customer   F3: end".
       01  STATIC-ID                   PIC S9(4) COMP-5 VALUE 0.
       01  STATIC-WHAT                 PIC X(30).

      *> The conversation: how many ran, and whether the user ended
      *> the program. A session of this sample is short; the count
      *> bounds it.
       01  CONVERSATIONS               PIC 9(4) VALUE 0.
       01  MOST-CONVERSATIONS          PIC 9(4) VALUE 100.
       01  SAMPLE-STATE                PIC X VALUE "c".
           88  SAMPLE-CONVERSES        VALUE "c".
           88  SAMPLE-ENDS             VALUE "e".
       01  SHOWN-KEY                   PIC -(5)9.
       01  SHOWN-BALANCE               PIC ZZZ,ZZ9.99.

       PROCEDURE DIVISION.
       MAIN-LINE.
           MOVE "converse_sample" TO SAMPLE-NAME
           DISPLAY "converse_sample: a customer form conversed"

           PERFORM SET-UNATTENDED
           PERFORM MAKE-THE-LIBRARY

           MOVE WDX-OPEN-FILE TO WDX-FUNCTION-CODE
           MOVE "r" TO WDX-FILE-MODE
           MOVE "n" TO WDX-FILE-SHARE
           MOVE LIBRARY-PATH TO WDX-FILE-PATH
           PERFORM CALL-WITH-FILE-BLOCK
           MOVE "open-file customer.pan for reading" TO CALL-TEXT
           MOVE WDX-FILE-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           PERFORM OPEN-THE-WINDOW

      *>   A new customer: the form starts empty.
           MOVE SPACES TO CUSTOMER-NUMBER CUSTOMER-NAME
           MOVE 0 TO CUSTOMER-BALANCE
           PERFORM CONVERSE-THE-CUSTOMER
               UNTIL SAMPLE-ENDS
                  OR CONVERSATIONS >= MOST-CONVERSATIONS

           MOVE WDX-CLOSE-WINDOW TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "close-window CUSTWIN" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           PERFORM CLOSE-LIBRARY

           PERFORM END-SAMPLE.

      *> One conversation: the runtime loads the panel from the library
      *> on the first one, shows the record and returns when the user
      *> presses a control key.
       CONVERSE-THE-CUSTOMER.
           MOVE WDX-CONVERSE-PANEL TO WDX-FUNCTION-CODE
           MOVE "CUSTOMER" TO WDX-CONVERSE-PANEL-NAME
           MOVE LENGTH OF CUSTOMER-RECORD TO
               WDX-CONVERSE-AREA-LENGTH(1)
           MOVE 9999 TO WDX-CONVERSE-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK CONVERSE-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           ADD 1 TO CONVERSATIONS
           MOVE "converse-panel CUSTOMER" TO CALL-TEXT
           MOVE WDX-CONVERSE-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           IF WDX-CONVERSE-RETURN-CODE NOT = 0
               SET SAMPLE-ENDS TO TRUE
           ELSE
               PERFORM SHOW-THE-RECORD
               EVALUATE WDX-CONVERSE-KEY
                   WHEN WDX-KEY-F3
                   WHEN WDX-KEY-WINDOW-CLOSED
                       DISPLAY "      the user ends the program"
                       SET SAMPLE-ENDS TO TRUE
                   WHEN WDX-KEY-ENTER
                       DISPLAY "      customer taken"
                   WHEN OTHER
                       CONTINUE
               END-EVALUATE
           END-IF.

       SHOW-THE-RECORD.
           MOVE WDX-CONVERSE-KEY TO SHOWN-KEY
           DISPLAY "      conversation " CONVERSATIONS
               " ended with key " FUNCTION TRIM(SHOWN-KEY)
               " in field " FUNCTION TRIM(WDX-CONVERSE-FIELD-NAME)
           DISPLAY "      number  """ CUSTOMER-NUMBER """"
           DISPLAY "      name    """ CUSTOMER-NAME """"
           IF CUSTOMER-BALANCE IS NUMERIC
               MOVE CUSTOMER-BALANCE TO SHOWN-BALANCE
               DISPLAY "      balance """ CUSTOMER-BALANCE """ ("
                   FUNCTION TRIM(SHOWN-BALANCE) ")"
           ELSE
               DISPLAY "      balance """ CUSTOMER-BALANCE
                   """ (not a number)"
           END-IF.

      *> The panel is defined item by item in a window that needs no
      *> Windows window and written to a new panel library.
       MAKE-THE-LIBRARY.
           MOVE WDX-CREATE-FILE TO WDX-FUNCTION-CODE
           MOVE "w" TO WDX-FILE-MODE
           MOVE "n" TO WDX-FILE-SHARE
           MOVE LIBRARY-PATH TO WDX-FILE-PATH
           PERFORM CALL-WITH-FILE-BLOCK
           MOVE "create-file customer.pan for writing" TO CALL-TEXT
           MOVE WDX-FILE-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           MOVE WDX-OPEN-WINDOW TO WDX-FUNCTION-CODE
           MOVE "DEFINE" TO WDX-WINDOW-NAME
           MOVE "y" TO WDX-WINDOW-SHOW-MODE
           MOVE 9999 TO WDX-WINDOW-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-WINDOW-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           MOVE "open-window DEFINE (no Windows window)" TO CALL-TEXT
           MOVE WDX-WINDOW-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

      *>   Texts: 0 the description, 1 the title, 2 the cursor keys,
      *>   3 the control keys.
           MOVE WDX-PUT-PANEL TO WDX-FUNCTION-CODE
           MOVE "CUSTOMER" TO WDX-PANEL-NAME
           MOVE 48 TO WDX-PANEL-WIDTH
           MOVE 7 TO WDX-PANEL-HEIGHT
           MOVE 8 TO WDX-PANEL-TEXT-LENGTH(1)
           MOVE 8 TO WDX-PANEL-TEXT-LENGTH(2)
           MOVE LENGTH OF CURSOR-KEYS TO WDX-PANEL-TEXT-LENGTH(3)
           MOVE LENGTH OF CONTROL-KEYS TO WDX-PANEL-TEXT-LENGTH(4)
           COMPUTE WDX-PANEL-TEXTS-LENGTH = 16
               + LENGTH OF CURSOR-KEYS + LENGTH OF CONTROL-KEYS
           MOVE SPACES TO WDX-PANEL-TEXTS
           STRING "Customer" PANEL-TITLE(1:8) CURSOR-KEYS CONTROL-KEYS
               DELIMITED BY SIZE INTO WDX-PANEL-TEXTS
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
           PERFORM PUT-ONE-LABEL VARYING FIELD-INDEX FROM 1 BY 1
               UNTIL FIELD-INDEX > 3
           MOVE 5 TO WDX-STATIC-ROW
           MOVE HINT-TEXT TO WDX-STATIC-TEXT
           MOVE "the line of keys" TO STATIC-WHAT
           PERFORM PUT-ONE-STATIC

           MOVE WDX-WRITE-PANEL TO WDX-FUNCTION-CODE
           MOVE "CUSTOMER" TO WDX-NAME
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "write-panel CUSTOMER to customer.pan" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

           MOVE WDX-CLOSE-WINDOW TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "close-window DEFINE" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           PERFORM CLOSE-LIBRARY.

      *> An entry field: its data at its offset in the record, drawn in
      *> the library's light blue (colour 252) in a 3-D frame. Every
      *> attribute the sample does not name is LOW-VALUE: the default.
       PUT-ONE-FIELD.
           MOVE WDX-PUT-FIELD TO WDX-FUNCTION-CODE
           MOVE LOW-VALUES TO WDX-FIELD-BASE WDX-FIELD-TEXT-LENGTHS
               WDX-FIELD-ATTRIBUTES
           MOVE SPACES TO WDX-FIELD-TEXTS
           MOVE FIELD-ROW(FIELD-INDEX) TO WDX-FIELD-ROW
           MOVE 14 TO WDX-FIELD-COLUMN
           COMPUTE WDX-FIELD-WIDTH = FIELD-LENGTH(FIELD-INDEX) * 10
           MOVE FIELD-LENGTH(FIELD-INDEX) TO WDX-FIELD-MAXIMUM-LENGTH
           MOVE FIELD-DATA-OFFSET(FIELD-INDEX) TO WDX-FIELD-DATA-OFFSET
           MOVE FIELD-DATA-LENGTH(FIELD-INDEX) TO
               WDX-FIELD-PROGRAM-LENGTH
           MOVE FIELD-NAME(FIELD-INDEX) TO WDX-FIELD-NAME
           MOVE FIELD-TYPE(FIELD-INDEX) TO WDX-FIELD-DATA-TYPE
           MOVE X"FC" TO WDX-FIELD-COLOUR
           MOVE "3" TO WDX-FIELD-BORDER-TYPE
      *>   Text 0 is the edit mask.
           MOVE 12 TO MASK-LENGTH
           PERFORM UNTIL MASK-LENGTH = 0
                   OR FIELD-MASK(FIELD-INDEX)(MASK-LENGTH:1)
                       NOT = SPACE
               SUBTRACT 1 FROM MASK-LENGTH
           END-PERFORM
           MOVE MASK-LENGTH TO WDX-FIELD-TEXT-LENGTH(1)
           MOVE MASK-LENGTH TO WDX-FIELD-TEXTS-LENGTH
           MOVE FIELD-MASK(FIELD-INDEX) TO WDX-FIELD-TEXTS
           MOVE 9999 TO WDX-FIELD-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-FIELD-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           MOVE SPACES TO CALL-TEXT
           STRING "put-field " DELIMITED BY SIZE
               FIELD-NAME(FIELD-INDEX) DELIMITED BY SPACE INTO CALL-TEXT
           MOVE WDX-FIELD-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

       PUT-ONE-LABEL.
           MOVE FIELD-ROW(FIELD-INDEX) TO WDX-STATIC-ROW
           MOVE FIELD-LABEL(FIELD-INDEX) TO WDX-STATIC-TEXT
           MOVE SPACES TO STATIC-WHAT
           STRING """" FIELD-LABEL(FIELD-INDEX) DELIMITED BY SPACE
               """" DELIMITED BY SIZE INTO STATIC-WHAT
           PERFORM PUT-ONE-STATIC.

      *> A static text at column 2 of WDX-STATIC-ROW, as wide as its
      *> text.
       PUT-ONE-STATIC.
           MOVE WDX-PUT-STATIC TO WDX-FUNCTION-CODE
           ADD 1 TO STATIC-ID
           MOVE STATIC-ID TO WDX-STATIC-ID
           MOVE 2 TO WDX-STATIC-COLUMN
           MOVE 0 TO WDX-STATIC-WIDTH WDX-STATIC-HEIGHT WDX-STATIC-FONT
           MOVE 40 TO TEXT-LENGTH
           PERFORM UNTIL TEXT-LENGTH = 0
                   OR WDX-STATIC-TEXT(TEXT-LENGTH:1) NOT = SPACE
               SUBTRACT 1 FROM TEXT-LENGTH
           END-PERFORM
           MOVE TEXT-LENGTH TO WDX-STATIC-TEXT-LENGTH
           MOVE 9999 TO WDX-STATIC-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-STATIC-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           MOVE SPACES TO CALL-TEXT
           STRING "put-static " STATIC-WHAT DELIMITED BY SIZE
               INTO CALL-TEXT
           MOVE WDX-STATIC-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

      *> The window the user works in, centred on the screen, with the
      *> panel's title; its title is what a person (or a program that
      *> types for one) finds it by.
       OPEN-THE-WINDOW.
           MOVE WDX-OPEN-WINDOW TO WDX-FUNCTION-CODE
           MOVE "CUSTWIN" TO WDX-WINDOW-NAME
           MOVE 0 TO WDX-WINDOW-ID
           MOVE 48 TO WDX-WINDOW-COLUMNS
           MOVE 7 TO WDX-WINDOW-ROWS
           MOVE -9999 TO WDX-WINDOW-ROW WDX-WINDOW-COLUMN
           MOVE 1 TO WDX-WINDOW-TITLE-ROWS
           MOVE 8 TO WDX-WINDOW-TITLE-LENGTH
           MOVE PANEL-TITLE TO WDX-WINDOW-TITLE
           MOVE LOW-VALUE TO WDX-WINDOW-SHOW-MODE
           MOVE 9999 TO WDX-WINDOW-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-WINDOW-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL
           MOVE "open-window CUSTWIN (a Windows window)" TO CALL-TEXT
           MOVE WDX-WINDOW-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

       COPY wdxcalls.
