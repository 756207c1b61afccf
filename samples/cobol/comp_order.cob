       IDENTIFICATION DIVISION.
       PROGRAM-ID. COMP-ORDER.
      *> Kept aside for a byte-swapping entry: plain COMP words are
      *> big-endian, and the runtime reads its blocks little-endian.
      *> The program shows a COMP word as the runtime reads it, and a
      *> return code written by the runtime as a COMP field reads it.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  COMP-WORD                   PIC 9(4) COMP VALUE 7.
       01  COMP-BYTES REDEFINES COMP-WORD.
           05  COMP-BYTE-0             PIC X.
           05  COMP-BYTE-1             PIC X.
       01  NATIVE-WORD                 PIC 9(4) COMP-5 VALUE 7.
       01  NATIVE-BYTES REDEFINES NATIVE-WORD.
           05  NATIVE-BYTE-0           PIC X.
           05  NATIVE-BYTE-1           PIC X.
       01  AS-RUNTIME-READS            PIC 9(5).
       01  SHOWN                       PIC Z(4)9.
       PROCEDURE DIVISION.
           COMPUTE AS-RUNTIME-READS = FUNCTION ORD(COMP-BYTE-0) - 1
               + 256 * (FUNCTION ORD(COMP-BYTE-1) - 1)
           MOVE AS-RUNTIME-READS TO SHOWN
           DISPLAY "COMP   7 reaches the runtime as " SHOWN

           COMPUTE AS-RUNTIME-READS = FUNCTION ORD(NATIVE-BYTE-0) - 1
               + 256 * (FUNCTION ORD(NATIVE-BYTE-1) - 1)
           MOVE AS-RUNTIME-READS TO SHOWN
           DISPLAY "COMP-5 7 reaches the runtime as " SHOWN

      *>   The runtime answers 7: low byte first.
           MOVE X"0700" TO COMP-BYTES
           MOVE COMP-WORD TO SHOWN
           DISPLAY "return code 7 read as COMP:     " SHOWN
           MOVE X"0700" TO NATIVE-BYTES
           MOVE NATIVE-WORD TO SHOWN
           DISPLAY "return code 7 read as COMP-5:   " SHOWN
           STOP RUN.
