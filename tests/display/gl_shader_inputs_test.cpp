// The programs drawn at every start pass one set of varyings, declared alike and in the same
// order: a software rasteriser then builds one triangle-setup routine for all of them instead
// of one each. A varying added to one program alone would quietly bring the others back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/drivers/gl/gl_shader_sources.h"

namespace {

// The declarations of a shader body that start with `keyword` ("in " or "out "), in order.
std::vector<std::string> Declared(const char* body, const std::string& keyword) {
    std::vector<std::string> found;
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(keyword, 0) == 0) found.push_back(line.substr(keyword.size()));
    return found;
}

TEST(GlShaderInputs, TheProgramsOfEveryStartShareOneSetOfVaryings) {
    const std::vector<std::string> shared = Declared(eng::gl::kMeshFragment, "in ");
    ASSERT_GE(shared.size(), 4u);
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {
        {"mesh", eng::gl::kMeshVertex, eng::gl::kMeshFragment},
        {"sky", eng::gl::kSkyVertex, eng::gl::kSkyFragment},
        {"overlay", eng::gl::kOverlayVertex, eng::gl::kOverlayFragment},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Declared(c.fragment, "in "), shared) << c.name << " fragment inputs";
        EXPECT_EQ(Declared(c.vertex, "out "), shared) << c.name << " vertex outputs";
    }
}

}  // namespace
