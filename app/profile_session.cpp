/*
 * Keeps the path of the window's current profile and runs its open, new and save commands on the
 * shared settings model, reporting write failures as text.
 */
#include "app/profile_session.h"

#include <system_error>

namespace zembrask::app {

namespace fs = std::filesystem;

fs::path WithProfileExtension(fs::path name) {
    // "scans" becomes "scans.xml"; a name with any extension, such as "scans.txt", is left as it
    // is.
    if (!name.has_extension())
        name += ".xml";
    return name;
}

bool TProfileSession::ProjectValid() const {
    std::error_code ec;
    return !path_.empty() && fs::is_regular_file(path_, ec);
}

conversion::TProfileLoadResult TProfileSession::Open(const fs::path& file) {
    conversion::TProfileLoadResult r = conversion::LoadProfile(file, model_);
    if (r.status == conversion::TProfileStatus::psLoaded)
        path_ = file;
    return r;
}

std::string TProfileSession::New(const fs::path& name,
                                 const std::optional<std::string>& defaultOutputFolder) {
    // The path is taken before writing, so it stays current even when Save returns an error.
    path_ = WithProfileExtension(name);
    model_.ResetProfile(defaultOutputFolder);
    return Save();
}

std::string TProfileSession::Save() const {
    if (path_.empty())
        return "no profile is open";
    return conversion::SaveProfile(path_, model_.Settings());
}

std::string TProfileSession::SaveAs(const fs::path& name) const {
    return conversion::SaveProfile(WithProfileExtension(name), model_.Settings());
}

} // namespace zembrask::app
