      *> Text block: return code, the room (or the text's length) and
      *> the text. get-version, set-configuration and
      *> get-configuration-value.
       01  WDX-TEXT-BLOCK.
           05  WDX-TEXT-RETURN-CODE    PIC 9(4) COMP-5.
           05  WDX-TEXT-LENGTH         PIC 9(4) COMP-5.
           05  WDX-TEXT                PIC X(80).
