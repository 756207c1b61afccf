      *> What the samples keep to report each call: the call's text,
      *> the result got and the one wanted, and the counts. The sample
      *> puts its own name into SAMPLE-NAME first.
       01  SAMPLE-NAME                 PIC X(16).
       01  CONFIGURATION-TEXT          PIC X(8)   VALUE "WDXDBG=0".
       01  CALL-TEXT                   PIC X(44).
       01  GOT-RESULT                  PIC S9(9) COMP-5.
       01  WANT-RESULT                 PIC S9(9) COMP-5.
       01  SHOWN-GOT                   PIC -(5)9.
       01  SHOWN-WANT                  PIC -(5)9.
       01  CALL-COUNT                  PIC 9(4) VALUE 0.
       01  MISMATCHES                  PIC 9(4) VALUE 0.
