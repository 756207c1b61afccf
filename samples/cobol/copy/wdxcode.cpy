      *> The function-code block of every CALL "wdx" and the function
      *> codes the samples use. The runtime reads the first word only,
      *> little-endian: COMP-5 is the machine's own order.
       01  WDX-FUNCTION-BLOCK.
           05  WDX-FUNCTION-CODE       PIC S9(4) COMP-5.
       78  WDX-OPEN-WINDOW             VALUE 0.
       78  WDX-OPEN-FILE               VALUE 1.
       78  WDX-LOAD-PANEL              VALUE 2.
       78  WDX-DISPLAY-PANEL           VALUE 3.
       78  WDX-PUT-PANEL               VALUE 5.
       78  WDX-PUT-FIELD               VALUE 7.
       78  WDX-GET-FIELD               VALUE 8.
       78  WDX-PUT-STATIC              VALUE 9.
       78  WDX-GET-STATIC              VALUE 10.
       78  WDX-CLOSE-WINDOW            VALUE 12.
       78  WDX-TERMINATE               VALUE 16.
       78  WDX-CONVERSE-PANEL          VALUE 19.
       78  WDX-WRITE-PANEL             VALUE 22.
       78  WDX-CLOSE-FILE              VALUE 23.
       78  WDX-CREATE-FILE             VALUE 24.
       78  WDX-NEXT-RECORD-NAME        VALUE 56.
       78  WDX-DELETE-RECORD           VALUE 60.
       78  WDX-GET-VERSION             VALUE 64.
       78  WDX-GET-NEXT-FIELD          VALUE 67.
       78  WDX-SET-CONFIGURATION       VALUE 92.
       78  WDX-READ-RECORD             VALUE 124.
       78  WDX-WRITE-RECORD            VALUE 125.
       78  WDX-GET-CONFIGURATION-VALUE VALUE 147.
