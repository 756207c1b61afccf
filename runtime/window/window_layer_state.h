// What the window layer remembers for the process: the application's file-request callback,
// the mark of a fatal exit under way, what the panel windows keep (their classes, handle
// cell and foreign parent), the converse wait's cells, the saved runtime contexts of the
// window procedures, the colour object cache, the live parts of the status bar, the mouse
// cursors, clicks, capture, item dragging and hover, the pressed picture and the splitter drag, the keyboard
// buffer, the native field controls, the style
// sheet, the print mode, where the debug dump went, the list item last read, the watchdog's minute,
// the help viewer, the Find dialog, the notification icon, the hook library, the tab pages' flags
// and focus, the series of the window bitmap files, the custom-control libraries, the
// picture cache and, for the process, the cell conversions with the design screen, the visual
// themes and the subclassed control classes. The window records themselves are the model's (the
// window pool); the Windows seams keep only the operating system's objects of one dialog (the
// watchdog) or of every font they made (so that only those are deleted).
#pragma once

#include "runtime/window/capture_state.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache_state.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/custom_control_entry.h"
#include "runtime/window/debug_dump.h"
#include "runtime/window/drag_frame_state.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_text_state.h"
#include "runtime/window/find_dialog.h"
#include "runtime/window/help_viewer.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/focus_frame_state.h"
#include "runtime/window/hover_state.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/key_hook.h"
#include "runtime/window/list_control_state.h"
#include "runtime/window/mouse_capture_state.h"
#include "runtime/window/mouse_cursor_state.h"
#include "runtime/window/panel_mouse_state.h"
#include "runtime/window/panel_window_state.h"
#include "runtime/window/picture_cache_state.h"
#include "runtime/window/picture_window_state.h"
#include "runtime/window/print_state.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/status_bar_state.h"
#include "runtime/window/style_sheet_state.h"
#include "runtime/window/tab_page_state.h"
#include "runtime/window/theme_state.h"
#include "runtime/window/watchdog_settings.h"
#include "runtime/window/tray_icon.h"

namespace wdx {

struct WindowLayerState {
  FileRequestHook file_request;
  bool fatal_exit_running = false;
  PanelWindowState panel_windows;
  ConverseWaitState converse_wait;
  KeyBufferState key_buffer;
  ContextStack context_stack;
  StyleSheetState style_sheet;
  StatusBarState status_bar;
  MouseCursorState mouse_cursor;
  PanelMouseState panel_mouse;
  MouseCaptureState mouse_capture;
  DragFrameState drag;
  HoverState hover;
  PressedPictureState pressed_picture;
  SplitterDragState splitter_drag;
  CellMetricsState cell_metrics;  // for the process: terminate keeps it
  FocusFrameState focus_frame;
  FieldControlState field_controls;
  ControlSubclassSlots subclass_slots;  // for the process: terminate keeps it
  FieldTextState field_text;
  ColourObjectCache colours;
  ThemeState themes;              // for the process: terminate keeps it
  PrintState print;
  DebugDumpState debug_dump;
  ListControlState list_controls;
  WatchdogSettings watchdog;
  HelpState help;
  FindDialogState find_dialog;
  TrayIconState tray_icon;
  KeyHookState key_hook;
  TabPageState tab_pages;
  CaptureState capture;
  CustomControlCells custom_controls;
  PictureCacheState pictures;
  bool operator==(const WindowLayerState&) const = default;
};

WindowLayerState& window_layer_state();

}  // namespace wdx
