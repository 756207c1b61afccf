      *> Name block: return code and an 8-character name, blank-padded:
      *> delete-record and next-record-name (eight zero bytes start a
      *> walk). close-file and terminate get it too: they read nothing,
      *> and their answer comes back in the return code.
       01  WDX-NAME-BLOCK.
           05  WDX-NAME-RETURN-CODE    PIC 9(4) COMP-5.
           05  WDX-NAME                PIC X(8).
