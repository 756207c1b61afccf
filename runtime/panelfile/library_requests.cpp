// The function codes of the panel library files: open, create and close a library, delete
// a record, the companion base, the file handle, and raw record reads and writes.
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/panelfile/panel_library.h"

namespace wdx {

namespace {

// read-record: a name at offset 2 reads the record into the block; a zero byte there asks
// the length of the record named at offset 4, answered as a u32 at offset 0.
namespace read_record_block {
using Name = ByteField<2, kRecordNameSize>;
using QueryName = ByteField<4, kRecordNameSize>;
using Length = LeField<std::uint32_t, 0>;
}  // namespace read_record_block

// write-record: the block is the record; its length is the u16 at offset 0, or, when that
// is 0, a panel image's total length at offset 20.
namespace write_record_block {
using ShortLength = LeField<std::uint16_t, 0>;
using ImageLength = LeField<std::uint32_t, 20>;
}  // namespace write_record_block

namespace file_handle_block {
using Handle = LeField<std::uint64_t, 0>;
}  // namespace file_handle_block

}  // namespace

std::int16_t handle_open_file(std::uint8_t* block) {
  return static_cast<std::int16_t>(open_panel_library(read_library_open_block(block)));
}

std::int16_t handle_create_file(std::uint8_t* block) {
  return static_cast<std::int16_t>(create_panel_library(read_library_open_block(block)));
}

std::int16_t handle_close_file(std::uint8_t*) {
  close_panel_library();
  return 0;
}

std::int16_t handle_delete_record(std::uint8_t* block) {
  return static_cast<std::int16_t>(delete_panel_record(name_block::Name::at(block)));
}

std::int16_t handle_set_library_base_name(std::uint8_t* block) {
  set_library_base_name(name_block::Name::at(block));
  return 0;
}

std::int16_t handle_get_file_handle(std::uint8_t* block) {
  file_handle_block::Handle::put(block, static_cast<std::uint64_t>(current_library_os_handle()));
  return -1;
}

std::int16_t handle_read_record(std::uint8_t* block) {
  std::uint8_t* name = panel_library_state().record_name;
  if (read_record_block::Name::at(block)[0] != 0) {
    read_record_block::Name::get(block, name);
    // The caller has asked the length first and gives a block that holds the record.
    const std::uint32_t length = find_panel_record(name);
    if (length > 0) read_panel_record(name, block, length);
  } else {
    read_record_block::QueryName::get(block, name);
    const std::uint32_t length = find_panel_record(name);
    unlock_panel_library();
    read_record_block::Length::put(block, length);
  }
  return -1;
}

std::int16_t handle_write_record(std::uint8_t* block) {
  std::uint32_t length = write_record_block::ShortLength::get(block);
  if (length == 0) length = write_record_block::ImageLength::get(block);
  write_panel_record(panel_library_state().record_name, block, length);
  return -1;
}

}  // namespace wdx
