       IDENTIFICATION DIVISION.
       PROGRAM-ID. arith18.
      *> Eighteen-digit arithmetic in every usage an application keeps
      *> numbers in. Results above 2^31 are where a run-time library
      *> built with the wrong size of long goes silently wrong, so the
      *> program checks each result and prints it; the test compares
      *> the native and the Windows output line by line.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  BIG-DISPLAY          PIC S9(18)
               VALUE 123456789012345678.
       01  BIG-PACKED           PIC S9(18) COMP-3
               VALUE 123456789012345678.
       01  BIG-NATIVE           PIC S9(18) COMP-5
               VALUE 123456789012345678.
       01  BIG-BINARY           PIC S9(18) COMP
               VALUE 123456789012345678.
       01  FACTOR-A             PIC S9(10) COMP-5 VALUE 3000000017.
       01  FACTOR-B             PIC S9(10) COMP-5 VALUE 3.
       01  FACTOR-C             PIC S9(9)  COMP-5 VALUE 123456789.
       01  FACTOR-D             PIC S9(10) COMP-5 VALUE 1000000007.
       01  DIVIDEND             PIC S9(18) COMP-5
               VALUE 987654321098765432.
       01  DIVISOR              PIC S9(9)  COMP-5 VALUE 1000003.
       01  QUOTIENT-NATIVE      PIC S9(18) COMP-5.
       01  REMAINDER-NATIVE     PIC S9(18) COMP-5.
       01  QUOTIENT-PACKED      PIC S9(18) COMP-3.
       01  RESULT-DISPLAY       PIC S9(18).
       01  RESULT-PACKED        PIC S9(18) COMP-3.
       01  RESULT-NATIVE        PIC S9(18) COMP-5.
       01  RESULT-BINARY        PIC S9(18) COMP.
       01  CHECK-LABEL          PIC X(24).
       01  CHECK-GOT            PIC S9(18).
       01  CHECK-WANT           PIC S9(18).
       01  SHOWN                PIC -(18)9.
       01  FAILURES             PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
           COMPUTE RESULT-DISPLAY = BIG-DISPLAY + BIG-DISPLAY
           MOVE "A+A display" TO CHECK-LABEL
           MOVE RESULT-DISPLAY TO CHECK-GOT
           MOVE 246913578024691356 TO CHECK-WANT
           PERFORM REPORT-CHECK

           COMPUTE RESULT-PACKED = BIG-PACKED + BIG-PACKED
           MOVE "A+A packed" TO CHECK-LABEL
           MOVE RESULT-PACKED TO CHECK-GOT
           PERFORM REPORT-CHECK

           COMPUTE RESULT-NATIVE = BIG-NATIVE + BIG-NATIVE
           MOVE "A+A comp-5" TO CHECK-LABEL
           MOVE RESULT-NATIVE TO CHECK-GOT
           PERFORM REPORT-CHECK

           ADD BIG-BINARY BIG-BINARY GIVING RESULT-BINARY
           MOVE "A+A comp" TO CHECK-LABEL
           MOVE RESULT-BINARY TO CHECK-GOT
           PERFORM REPORT-CHECK

           MULTIPLY FACTOR-A BY FACTOR-B GIVING RESULT-NATIVE
           MOVE "3000000017*3" TO CHECK-LABEL
           MOVE RESULT-NATIVE TO CHECK-GOT
           MOVE 9000000051 TO CHECK-WANT
           PERFORM REPORT-CHECK

           COMPUTE RESULT-PACKED = FACTOR-C * FACTOR-D
           MOVE "123456789*1000000007" TO CHECK-LABEL
           MOVE RESULT-PACKED TO CHECK-GOT
           MOVE 123456789864197523 TO CHECK-WANT
           PERFORM REPORT-CHECK

           DIVIDE DIVIDEND BY DIVISOR GIVING QUOTIENT-NATIVE
               REMAINDER REMAINDER-NATIVE
           MOVE "quotient /1000003" TO CHECK-LABEL
           MOVE QUOTIENT-NATIVE TO CHECK-GOT
           MOVE 987651358144 TO CHECK-WANT
           PERFORM REPORT-CHECK
           MOVE "remainder /1000003" TO CHECK-LABEL
           MOVE REMAINDER-NATIVE TO CHECK-GOT
           MOVE 691000 TO CHECK-WANT
           PERFORM REPORT-CHECK

           COMPUTE QUOTIENT-PACKED = DIVIDEND / DIVISOR
           MOVE "compute /1000003" TO CHECK-LABEL
           MOVE QUOTIENT-PACKED TO CHECK-GOT
           MOVE 987651358144 TO CHECK-WANT
           PERFORM REPORT-CHECK

           COMPUTE RESULT-NATIVE = 0 - BIG-NATIVE - BIG-NATIVE
           MOVE "-A-A comp-5" TO CHECK-LABEL
           MOVE RESULT-NATIVE TO CHECK-GOT
           MOVE -246913578024691356 TO CHECK-WANT
           PERFORM REPORT-CHECK

           IF FAILURES = 0
               DISPLAY "arith18: all results right"
           ELSE
               DISPLAY "arith18: " FAILURES " results wrong"
               MOVE 1 TO RETURN-CODE
           END-IF
           STOP RUN.

       REPORT-CHECK.
           MOVE CHECK-GOT TO SHOWN
           IF CHECK-GOT = CHECK-WANT
               DISPLAY CHECK-LABEL " = " SHOWN
           ELSE
               ADD 1 TO FAILURES
               DISPLAY CHECK-LABEL " = " SHOWN " WRONG, want "
                   CHECK-WANT
           END-IF.
