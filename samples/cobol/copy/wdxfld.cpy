      *> Field block of put-field, get-field and get-next-field: a field
      *> record whose first word is the return code. Length list 30:
      *> the base section (52), the attributes (74), the texts area and
      *> the lengths of texts 0 to 8 (edit mask, caption, initial
      *> value, ...); the last two words mark the 32-bit base section.
      *> get-field with every text length 0 answers the whole texts
      *> and their lengths; field number 0 asks for the field by name.
      *> The base section must be zero where a caller sets nothing (its
      *> FILLERs are not touched by INITIALIZE): MOVE LOW-VALUES to it.
       01  WDX-FIELD-BLOCK.
           05  WDX-FIELD-RETURN-CODE   PIC S9(4) COMP-5.
           05  WDX-FIELD-LIST-LENGTH   PIC 9(4) COMP-5 VALUE 30.
           05  WDX-FIELD-BASE-LENGTH   PIC 9(4) COMP-5 VALUE 52.
           05  WDX-FIELD-ATTRIBUTES-LENGTH PIC 9(4) COMP-5 VALUE 74.
           05  WDX-FIELD-TEXTS-LENGTH  PIC 9(4) COMP-5 VALUE 80.
           05  WDX-FIELD-TEXT-LENGTHS.
               10  WDX-FIELD-TEXT-LENGTH PIC 9(4) COMP-5 VALUE 0
                                       OCCURS 9 TIMES.
           05  WDX-FIELD-WIDE-MARK     PIC S9(4) COMP-5 VALUE -1.
           05  WDX-FIELD-WIDE-OFFSET   PIC 9(4) COMP-5 VALUE 44.
           05  WDX-FIELD-BASE.
               10  WDX-FIELD-NUMBER    PIC S9(4) COMP-5.
      *>       Run-time control handle, occurrence and master number:
      *>       zero in a caller's block.
               10  FILLER              PIC X(8) VALUE LOW-VALUES.
               10  WDX-FIELD-ROW       PIC S9(4) COMP-5.
               10  WDX-FIELD-COLUMN    PIC S9(4) COMP-5.
               10  WDX-FIELD-DATA-OFFSET PIC S9(4) COMP-5.
               10  WDX-FIELD-ORDER     PIC S9(4) COMP-5.
               10  WDX-FIELD-TAB-POSITION PIC S9(4) COMP-5.
               10  WDX-FIELD-CALLBACK  PIC S9(4) COMP-5.
               10  WDX-FIELD-WIDTH     PIC S9(4) COMP-5.
               10  WDX-FIELD-HEIGHT    PIC S9(4) COMP-5.
               10  WDX-FIELD-MAXIMUM-LENGTH PIC S9(4) COMP-5.
               10  WDX-FIELD-PROGRAM-LENGTH PIC S9(4) COMP-5.
               10  FILLER              PIC X(22) VALUE LOW-VALUES.
           05  WDX-FIELD-ATTRIBUTES.
               10  WDX-FIELD-NAME      PIC X(30).
               10  WDX-FIELD-DATA-TYPE PIC X.
               10  WDX-FIELD-PROTECTION PIC X.
               10  FILLER              PIC X(37) VALUE SPACES.
               10  WDX-FIELD-CONTROL-KIND PIC X.
               10  WDX-FIELD-COLOUR    PIC X.
               10  FILLER              PIC X VALUE SPACE.
               10  WDX-FIELD-BORDER-TYPE PIC X.
               10  FILLER              PIC X VALUE SPACE.
           05  WDX-FIELD-TEXTS         PIC X(80).
