      *> Library open block of open-file and create-file: length list
      *> 10/0/2/260/260. Mode "w" opens for writing, any other letter
      *> for reading; share "y" shares the file with other programs.
      *> The path stands blank-padded in the first variable part.
       01  WDX-FILE-BLOCK.
           05  WDX-FILE-RETURN-CODE    PIC 9(4) COMP-5.
           05  WDX-FILE-LIST-LENGTH    PIC 9(4) COMP-5 VALUE 10.
           05  WDX-FILE-BINARY-LENGTH  PIC 9(4) COMP-5 VALUE 0.
           05  WDX-FILE-CHAR-LENGTH    PIC 9(4) COMP-5 VALUE 2.
           05  WDX-FILE-VAR-LENGTH     PIC 9(4) COMP-5 VALUE 260.
           05  WDX-FILE-PART-LENGTH    PIC 9(4) COMP-5 VALUE 260.
           05  WDX-FILE-MODE           PIC X.
           05  WDX-FILE-SHARE          PIC X.
           05  WDX-FILE-PATH           PIC X(260).
           05  WDX-FILE-PART           PIC X(260).
