      *> Key numbers, as the converse data's ending key gives them and
      *> as a panel's key lists hold them: a character is its own code,
      *> another key 256 and the keyboard's scan code; events that are
      *> not keys are negative.
       78  WDX-KEY-BACKSPACE           VALUE 8.
       78  WDX-KEY-TAB                 VALUE 9.
       78  WDX-KEY-ENTER               VALUE 13.
       78  WDX-KEY-ESCAPE              VALUE 27.
       78  WDX-KEY-SHIFT-TAB           VALUE 271.
       78  WDX-KEY-F1                  VALUE 315.
       78  WDX-KEY-F3                  VALUE 317.
       78  WDX-KEY-HOME                VALUE 327.
       78  WDX-KEY-UP                  VALUE 328.
       78  WDX-KEY-LEFT                VALUE 331.
       78  WDX-KEY-RIGHT               VALUE 333.
       78  WDX-KEY-END                 VALUE 335.
       78  WDX-KEY-DOWN                VALUE 336.
       78  WDX-KEY-INSERT              VALUE 338.
       78  WDX-KEY-DELETE              VALUE 339.
      *> The user closed the window.
       78  WDX-KEY-WINDOW-CLOSED       VALUE -5.
