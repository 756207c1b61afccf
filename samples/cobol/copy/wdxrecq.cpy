      *> Record length query of read-record: byte 2 zero, the record
      *> name at bytes 4-11. It names the record that write-record
      *> writes next, and the runtime answers the record's data length
      *> (0 when there is none) in the first four bytes.
       01  WDX-RECORD-QUERY.
           05  WDX-RECORD-DATA-LENGTH  PIC 9(9) COMP-5.
           05  WDX-RECORD-QUERY-NAME   PIC X(8).
