/*
 * Checks where DocumentsFolder looks, in the order the test steps through: XDG_DOCUMENTS_DIR when
 * set, then $HOME/Documents while no user-dirs file exists, then the XDG_DOCUMENTS_DIR line of
 * $HOME/.config/user-dirs.dirs with $HOME expanded.
 */
#include "platform/special_folders.h"
#include "support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using zembrask::platform::DocumentsFolder;
namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Keeps the pointer, not a copy, so name must outlive the object; a null value unsets the
    // variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(DocumentsFolder, FromEnvironmentThenUserDirsThenDefault) {
    zembrask::test::TempDir home;
    ScopedEnv h("HOME", home.path().c_str());
    // Unset so the user-dirs file is looked for under HOME/.config, the folder made below.
    ScopedEnv cfg("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnv docs("XDG_DOCUMENTS_DIR", "/srv/docs");
        EXPECT_EQ(DocumentsFolder(), fs::path("/srv/docs"));
    }
    // The inner scope put the runner's value back; unset it for the rest of the test.
    ScopedEnv docs("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(DocumentsFolder(), home.path() / "Documents");

    fs::create_directories(home / ".config");
    zembrask::test::WriteText(home / ".config/user-dirs.dirs",
                              "# written by xdg-user-dirs-update\n"
                              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(DocumentsFolder(), home.path() / "Dokumente");
}

} // namespace
