// The conversation asks the application layer's verdict on its keys through the converse
// engine's interface; this binds the layer's answer to it.
#include "converse_layer/converse_layer_hooks.h"
#include "runtime/converse/application_keys.h"

namespace wdx {

namespace {

class LayerKeyVerdicts final : public ApplicationKeys {
 public:
  int verdict(std::int16_t key, int mode) override { return classify_application_key(key, mode); }
};

}  // namespace

void install_layer_key_verdicts() {
  static LayerKeyVerdicts verdicts;
  install<ApplicationKeys>(verdicts);
}

}  // namespace wdx
