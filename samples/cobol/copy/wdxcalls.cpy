      *> Paragraphs every sample shares (COPY at the end of the
      *> PROCEDURE DIVISION, with wdxcode, wdxfile, wdxname, wdxtext
      *> and wdxrept in WORKING-STORAGE).

      *> Configuration text first, before the runtime reads its
      *> options: no message boxes, the program runs unattended.
       SET-UNATTENDED.
           MOVE WDX-SET-CONFIGURATION TO WDX-FUNCTION-CODE
           MOVE 8 TO WDX-TEXT-LENGTH
           MOVE CONFIGURATION-TEXT TO WDX-TEXT
           PERFORM CALL-WITH-TEXT-BLOCK
           MOVE "set-configuration ""WDXDBG=0""" TO CALL-TEXT
           MOVE WDX-TEXT-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

      *> The calls. Every answer but -1 is written over the 9999 that
      *> stands in the return code; a runtime that cannot be loaded
      *> ends the program.
       CALL-WITH-FILE-BLOCK.
           MOVE 9999 TO WDX-FILE-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-FILE-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL.

       CALL-WITH-NAME-BLOCK.
           MOVE 9999 TO WDX-NAME-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-NAME-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL.

       CALL-WITH-TEXT-BLOCK.
           MOVE 9999 TO WDX-TEXT-RETURN-CODE
           CALL "wdx" USING WDX-FUNCTION-BLOCK WDX-TEXT-BLOCK
               ON EXCEPTION PERFORM NO-RUNTIME
           END-CALL.

       NO-RUNTIME.
           DISPLAY FUNCTION TRIM(SAMPLE-NAME)
               ": wdx.dll cannot be loaded"
           MOVE 2 TO RETURN-CODE
           STOP RUN.

       CLOSE-LIBRARY.
           MOVE WDX-CLOSE-FILE TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "close-file" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT.

      *> One line per call: what was asked, what came back.
       REPORT-RESULT.
           ADD 1 TO CALL-COUNT
           MOVE GOT-RESULT TO SHOWN-GOT
           IF GOT-RESULT = WANT-RESULT
               DISPLAY CALL-COUNT " " CALL-TEXT " -> " SHOWN-GOT
           ELSE
               ADD 1 TO MISMATCHES
               MOVE WANT-RESULT TO SHOWN-WANT
               DISPLAY CALL-COUNT " " CALL-TEXT " -> " SHOWN-GOT
                   " MISMATCH, want " SHOWN-WANT
           END-IF
           MOVE SPACES TO CALL-TEXT.

       COUNT-MISMATCH.
           ADD 1 TO MISMATCHES.

      *> Terminate, the last line, and RETURN-CODE 1 when any result
      *> was not the one wanted.
       END-SAMPLE.
           MOVE WDX-TERMINATE TO WDX-FUNCTION-CODE
           PERFORM CALL-WITH-NAME-BLOCK
           MOVE "terminate" TO CALL-TEXT
           MOVE WDX-NAME-RETURN-CODE TO GOT-RESULT
           MOVE 0 TO WANT-RESULT
           PERFORM REPORT-RESULT
           DISPLAY FUNCTION TRIM(SAMPLE-NAME) ": " CALL-COUNT
               " calls, " MISMATCHES " mismatches"
           IF MISMATCHES = 0
               MOVE 0 TO RETURN-CODE
           ELSE
               MOVE 1 TO RETURN-CODE
           END-IF
           STOP RUN.
