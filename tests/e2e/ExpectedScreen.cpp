#include "ExpectedScreen.hpp"

#include <fstream>
#include <stdexcept>

namespace e2e {

std::string expectedScreen(const std::string &fileName) {
    const std::string path = std::string(E2E_EXPECTED_DIR) + "/" + fileName;
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string content;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with('#')) {
            content += line;
            content += '\n';
        }
    }
    return content;
}

} // namespace e2e
