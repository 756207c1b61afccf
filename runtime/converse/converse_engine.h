// The converse engine: it runs the conversation and answers, for the layers below, what they
// ask of it about fields and of windows that hold child panels.
#pragma once

namespace wdx {

// Installs the engine's answers to the interfaces of the layers below.
void install_converse_engine();
// Installs key translation's answers to the window procedures.
void install_key_translation();
// Installs the scrolling of views and fields that the scroll notifications ask for.
void install_scroll_answers();
// Installs the answers to the mouse handling of panel windows.
void install_click_answers();

}  // namespace wdx
