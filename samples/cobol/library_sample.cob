       IDENTIFICATION DIVISION.
       PROGRAM-ID. LIBRARY-SAMPLE.
      *> An application's first use of the runtime: it creates a panel
      *> library file, writes, reads, rewrites and deletes records,
      *> walks the record names, reopens the file and asks the version.
      *> Every call goes through CALL "wdx" with the function-code
      *> block and the parameter block; each call and its result are
      *> printed and checked, and any mismatch ends the program with a
      *> non-zero RETURN-CODE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY wdxcode.
       COPY wdxfile.
       COPY wdxname.
       COPY wdxtext.
       COPY wdxrept.
       COPY wdxrecq.

      *> The application's own record: the runtime takes the first word
      *> as the length of the whole image, the word included.
       01  SAMPLE-RECORD.
           05  SAMPLE-RECORD-LENGTH    PIC 9(4) COMP-5.
           05  SAMPLE-RECORD-TEXT      PIC X(60).
       01  SAMPLE-RECORD-READ REDEFINES SAMPLE-RECORD.
           05  FILLER                  PIC X(2).
           05  SAMPLE-READ-NAME        PIC X(8).
           05  FILLER                  PIC X(52).

       01  LIBRARY-PATH                PIC X(260) VALUE "sample.pan".
       01  MISSING-PATH                PIC X(260) VALUE "missing.pan".

       01  RECORD-NAME                 PIC X(8).
       01  RECORD-CONTENTS             PIC X(60).
       01  RECORD-TEXT-LENGTH          PIC 9(4) COMP-5.
       01  RECORD-UNUSED               PIC 9(4) COMP-5.
       01  UNTOUCHED                   PIC X(60) VALUE ALL "#".

       01  SHOWN-COUNT                 PIC Z9.

      *> Records present after the deletion, in the order of the index.
       01  KEPT-NAMES.
           05  FILLER                  PIC X(8) VALUE "ALPHA".
           05  FILLER                  PIC X(8) VALUE "BRAVO".
       01  KEPT-TABLE REDEFINES KEPT-NAMES.
           05  KEPT-NAME               PIC X(8) OCCURS 2 TIMES.
       01  KEPT-COUNT                  PIC 9(4) COMP-5 VALUE 2.
       01  KEPT-INDEX                  PIC 9(4) COMP-5.
       01  WALK-POSITION               PIC 9(4) COMP-5.
       01  WALK-STEPS                  PIC 9(4) COMP-5.
       01  WALKED-NAMES                PIC 9(4) COMP-5.
       01  NAME-FOUND                  PIC X.

       PROCEDURE DIVISION.
       MAIN-LINE.
           MOVE "library_sample" TO SAMPLE-NAME
           DISPLAY "library_sample: CALL ""wdx"" from COBOL"

           PERFORM SET-UNATTENDED

           PERFORM ASK-VERSION
           PERFORM ASK-DEBUG-OPTION

           MOVE WDX-CREATE-FILE TO WDX-FUNCTION-CODE
           MOVE "w" TO WDX-FILE-MODE
           MOVE "n" TO WDX-FILE-SHARE
           MOVE LIBRARY-PATH TO WDX-FILE-PATH
           PERFORM CALL-WITH-FILE-BLOCK
           MOVE "create-file sample.pan for writing" TO CALL-TEXT
           MOVE WDX-FILE-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT

      *>   Written out of order: the index keeps the names sorted.
           MOVE "CHARLIE" TO RECORD-NAME
           MOVE "the third record, written first" TO RECORD-CONTENTS
           MOVE 31 TO RECORD-TEXT-LENGTH
           PERFORM WRITE-NEW-RECORD
           MOVE "ALPHA" TO RECORD-NAME
           MOVE "first record" TO RECORD-CONTENTS
           MOVE 12 TO RECORD-TEXT-LENGTH
           PERFORM WRITE-NEW-RECORD
           MOVE "BRAVO" TO RECORD-NAME
           MOVE "second record, short" TO RECORD-CONTENTS
           MOVE 20 TO RECORD-TEXT-LENGTH
           PERFORM WRITE-NEW-RECORD

           MOVE "ALPHA" TO RECORD-NAME
           MOVE "first record" TO RECORD-CONTENTS
           MOVE 12 TO RECORD-TEXT-LENGTH
           PERFORM QUERY-LENGTH
           PERFORM READ-AND-CHECK
           MOVE "CHARLIE" TO RECORD-NAME
           MOVE "the third record, written first" TO RECORD-CONTENTS
           MOVE 31 TO RECORD-TEXT-LENGTH
           PERFORM READ-AND-CHECK

      *>   A longer record under a name that is there already.
           MOVE "BRAVO" TO RECORD-NAME
           MOVE "second record, rewritten with a longer text"
               TO RECORD-CONTENTS
           MOVE 43 TO RECORD-TEXT-LENGTH
           PERFORM QUERY-OLD-LENGTH
           PERFORM WRITE-RECORD-IMAGE
           PERFORM QUERY-LENGTH
           PERFORM READ-AND-CHECK

           MOVE WDX-DELETE-RECORD TO WDX-FUNCTION-CODE
           MOVE "CHARLIE" TO WDX-NAME
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "delete-record CHARLIE" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           MOVE "CHARLIE" TO WDX-NAME
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "delete-record CHARLIE again" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 1 TO WANT-RESULT
           PERFORM REPORT-RESULT
           MOVE "CHARLIE" TO RECORD-NAME
           MOVE 0 TO RECORD-TEXT-LENGTH
           PERFORM QUERY-LENGTH
           PERFORM READ-ABSENT-RECORD

           PERFORM WALK-RECORD-NAMES

           PERFORM CLOSE-LIBRARY

      *>   The records are in the file: open it again for reading.
           MOVE WDX-OPEN-FILE TO WDX-FUNCTION-CODE
           MOVE "r" TO WDX-FILE-MODE
           MOVE "n" TO WDX-FILE-SHARE
           MOVE LIBRARY-PATH TO WDX-FILE-PATH
           PERFORM CALL-WITH-FILE-BLOCK
           MOVE "open-file sample.pan for reading" TO CALL-TEXT
           MOVE WDX-FILE-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           MOVE "ALPHA" TO RECORD-NAME
           MOVE "first record" TO RECORD-CONTENTS
           MOVE 12 TO RECORD-TEXT-LENGTH
           PERFORM QUERY-LENGTH
           PERFORM READ-AND-CHECK
           MOVE "BRAVO" TO RECORD-NAME
           MOVE "second record, rewritten with a longer text"
               TO RECORD-CONTENTS
           MOVE 43 TO RECORD-TEXT-LENGTH
           PERFORM READ-AND-CHECK

           MOVE WDX-OPEN-FILE TO WDX-FUNCTION-CODE
           MOVE MISSING-PATH TO WDX-FILE-PATH
           PERFORM CALL-WITH-FILE-BLOCK
           MOVE "open-file missing.pan" TO CALL-TEXT
           MOVE WDX-FILE-RETURN-CODE TO GOT-RESULT
           MOVE 1 TO WANT-RESULT
           PERFORM REPORT-RESULT

           PERFORM CLOSE-LIBRARY

           PERFORM END-SAMPLE.

      *> The calls of this sample's own blocks; the shared ones and the
      *> reporting are in wdxcalls.
       CALL-WITH-RECORD-QUERY.
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-RECORD-QUERY
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL.

       CALL-WITH-RECORD.
           CALL "wdx" USING WDX-FUNCTION-BLOCK SAMPLE-RECORD
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL.

       ASK-VERSION.
           MOVE WDX-GET-VERSION TO WDX-FUNCTION-CODE
           MOVE 10 TO WDX-TEXT-LENGTH
           MOVE SPACES TO WDX-TEXT
           PERFORM CALL-WITH-TEXT-BLOCK
           MOVE "get-version" TO CALL-TEXT
           MOVE WDX-TEXT-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           IF WDX-TEXT(1:10) = "5.2.91"
               DISPLAY "      version """ WDX-TEXT(1:6) """"
           ELSE
               PERFORM COUNT-MISMATCH
               DISPLAY "      version """ WDX-TEXT(1:10)
                   """ MISMATCH, want ""5.2.91"""
           END-IF.

       ASK-DEBUG-OPTION.
           MOVE WDX-GET-CONFIGURATION-VALUE TO WDX-FUNCTION-CODE
           MOVE 8 TO WDX-TEXT-LENGTH
           MOVE "WDXDBG" TO WDX-TEXT
           PERFORM CALL-WITH-TEXT-BLOCK
           MOVE "get-configuration-value WDXDBG" TO CALL-TEXT
           MOVE WDX-TEXT-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           IF WDX-TEXT(1:8) = "0"
               DISPLAY "      value """ WDX-TEXT(1:1) """"
           ELSE
               PERFORM COUNT-MISMATCH
               DISPLAY "      value """ WDX-TEXT(1:8)
                   """ MISMATCH, want ""0"""
           END-IF.

      *> A new record: the length query names it (and finds none),
      *> then write-record writes the image and leaves the block.
       WRITE-NEW-RECORD.
           MOVE RECORD-TEXT-LENGTH TO RECORD-UNUSED
           MOVE 0 TO RECORD-TEXT-LENGTH
           PERFORM QUERY-LENGTH
           MOVE RECORD-UNUSED TO RECORD-TEXT-LENGTH
           PERFORM WRITE-RECORD-IMAGE.

      *> read-record with byte 2 zero: the data length of RECORD-NAME,
      *> which must be the image of RECORD-TEXT-LENGTH characters (0
      *> when the record must be absent).
       QUERY-LENGTH.
           MOVE WDX-READ-RECORD TO WDX-FUNCTION-CODE
           MOVE 0 TO WDX-RECORD-DATA-LENGTH
           MOVE RECORD-NAME TO WDX-RECORD-QUERY-NAME
           PERFORM CALL-WITH-RECORD-QUERY
           STRING "read-record length of " RECORD-NAME
               DELIMITED BY SIZE INTO CALL-TEXT
           MOVE WDX-RECORD-DATA-LENGTH TO GOT-RESULT
           IF RECORD-TEXT-LENGTH = 0
               MOVE 0 TO WANT-RESULT
           ELSE
               COMPUTE WANT-RESULT = RECORD-TEXT-LENGTH + 2
           END-IF
           PERFORM REPORT-RESULT.

      *> Names the record that is there already; its old length is not
      *> checked here.
       QUERY-OLD-LENGTH.
           MOVE WDX-READ-RECORD TO WDX-FUNCTION-CODE
           MOVE 0 TO WDX-RECORD-DATA-LENGTH
           MOVE RECORD-NAME TO WDX-RECORD-QUERY-NAME
           PERFORM CALL-WITH-RECORD-QUERY
           MOVE SPACES TO CALL-TEXT
           STRING "read-record length of " RECORD-NAME
               DELIMITED BY SIZE INTO CALL-TEXT
           MOVE WDX-RECORD-DATA-LENGTH TO SHOWN-GOT
           ADD 1 TO CALL-COUNT
           DISPLAY CALL-COUNT " " CALL-TEXT " -> " SHOWN-GOT.

       WRITE-RECORD-IMAGE.
           MOVE WDX-WRITE-RECORD TO WDX-FUNCTION-CODE
           MOVE UNTOUCHED TO SAMPLE-RECORD-TEXT
           MOVE RECORD-CONTENTS(1:RECORD-TEXT-LENGTH)
               TO SAMPLE-RECORD-TEXT(1:RECORD-TEXT-LENGTH)
           COMPUTE SAMPLE-RECORD-LENGTH = RECORD-TEXT-LENGTH + 2
           PERFORM CALL-WITH-RECORD
           MOVE SPACES TO CALL-TEXT
           STRING "write-record " RECORD-NAME " (block length)"
               DELIMITED BY SIZE INTO CALL-TEXT
           MOVE SAMPLE-RECORD-LENGTH TO GOT-RESULT
           COMPUTE WANT-RESULT = RECORD-TEXT-LENGTH + 2
           PERFORM REPORT-RESULT.

      *> read-record by name into a block filled with "#": the image
      *> must come back, and nothing behind it may change.
       READ-AND-CHECK.
           MOVE WDX-READ-RECORD TO WDX-FUNCTION-CODE
           MOVE ALL "#" TO SAMPLE-RECORD
           MOVE RECORD-NAME TO SAMPLE-READ-NAME
           PERFORM CALL-WITH-RECORD
           MOVE SPACES TO CALL-TEXT
           STRING "read-record " RECORD-NAME " (image length)"
               DELIMITED BY SIZE INTO CALL-TEXT
           MOVE SAMPLE-RECORD-LENGTH TO GOT-RESULT
           COMPUTE WANT-RESULT = RECORD-TEXT-LENGTH + 2
           PERFORM REPORT-RESULT
           IF SAMPLE-RECORD-LENGTH = WANT-RESULT
               IF SAMPLE-RECORD-TEXT(1:RECORD-TEXT-LENGTH)
                       = RECORD-CONTENTS(1:RECORD-TEXT-LENGTH)
                   AND SAMPLE-RECORD-TEXT(RECORD-TEXT-LENGTH + 1:)
                       = UNTOUCHED(RECORD-TEXT-LENGTH + 1:)
                   DISPLAY "      data """
                       SAMPLE-RECORD-TEXT(1:RECORD-TEXT-LENGTH) """"
               ELSE
                   PERFORM COUNT-MISMATCH
                   DISPLAY "      data """ SAMPLE-RECORD-TEXT
                       """ MISMATCH, want """
                       RECORD-CONTENTS(1:RECORD-TEXT-LENGTH) """"
               END-IF
           END-IF.

      *> An absent record leaves the block as it was.
       READ-ABSENT-RECORD.
           MOVE WDX-READ-RECORD TO WDX-FUNCTION-CODE
           MOVE ALL "#" TO SAMPLE-RECORD
           MOVE RECORD-NAME TO SAMPLE-READ-NAME
           PERFORM CALL-WITH-RECORD
           ADD 1 TO CALL-COUNT
           MOVE SPACES TO CALL-TEXT
           STRING "read-record " RECORD-NAME " (absent)"
               DELIMITED BY SIZE INTO CALL-TEXT
           IF SAMPLE-RECORD(1:2) = "##"
               AND SAMPLE-READ-NAME = RECORD-NAME
               AND SAMPLE-RECORD-TEXT(9:) = UNTOUCHED(9:)
               DISPLAY CALL-COUNT " " CALL-TEXT " -> block untouched"
           ELSE
               ADD 1 TO MISMATCHES
               DISPLAY CALL-COUNT " " CALL-TEXT
                   " -> block changed MISMATCH"
           END-IF
           MOVE SPACES TO CALL-TEXT.

      *> next-record-name from eight zero bytes to the end: every name
      *> must be a record that is there, in ascending order. Records
      *> that do not load as panels may be skipped, so only the names
      *> that come are checked.
       WALK-RECORD-NAMES.
           MOVE WDX-NEXT-RECORD-NAME TO WDX-FUNCTION-CODE
           MOVE LOW-VALUES TO WDX-NAME
           MOVE 0 TO WALK-POSITION WALKED-NAMES WALK-STEPS
           MOVE 0 TO WDX-NAME-RETURN-CODE
           PERFORM UNTIL WDX-NAME-RETURN-CODE NOT = 0
                   OR WALK-STEPS > KEPT-COUNT
               ADD 1 TO WALK-STEPS
               PERFORM CALL-WITH-NAME-BLOCK
               IF WDX-NAME-RETURN-CODE = 0
                   PERFORM CHECK-WALKED-NAME
               END-IF
           END-PERFORM
           MOVE "next-record-name (end of walk)" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 1 TO WANT-RESULT
           PERFORM REPORT-RESULT
           MOVE WALKED-NAMES TO SHOWN-COUNT
           DISPLAY "      " SHOWN-COUNT " names walked".

       CHECK-WALKED-NAME.
           ADD 1 TO WALKED-NAMES CALL-COUNT
           MOVE "n" TO NAME-FOUND
           PERFORM VARYING KEPT-INDEX FROM 1 BY 1
                   UNTIL KEPT-INDEX > KEPT-COUNT
               IF WDX-NAME = KEPT-NAME(KEPT-INDEX)
                       AND KEPT-INDEX > WALK-POSITION
                   MOVE "y" TO NAME-FOUND
                   MOVE KEPT-INDEX TO WALK-POSITION
               END-IF
           END-PERFORM
           IF NAME-FOUND = "y"
               DISPLAY CALL-COUNT " next-record-name -> 0 " WDX-NAME
           ELSE
               ADD 1 TO MISMATCHES
               DISPLAY CALL-COUNT " next-record-name -> 0 " WDX-NAME
                   " MISMATCH, not a record in order"
           END-IF.

       COPY wdxcalls.
