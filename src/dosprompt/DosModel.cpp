/*
 * Finds a DOS model by its option name, matched exactly, case included; an unknown name gives
 * null.
 */
#include "dosprompt/DosModel.hpp"

#include <algorithm>

namespace dosprompt {

const DosModel *dosModelNamed(std::string_view option) {
    const auto found = std::ranges::find_if(
        dosModels, [option](const DosModel *model) { return model->option == option; });
    return found == dosModels.end() ? nullptr : *found;
}

} // namespace dosprompt
