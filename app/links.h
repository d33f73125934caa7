#pragma once
// The maker's addresses, read from the application's links resource.

#include <QString>
#include <utility>
#include <vector>

namespace zembrask::app {

struct TLinks {
    QString maker;
    QString website;
    QString product;
    QString mail;                                      // without "mailto:"
    std::vector<std::pair<QString, QString>> software; // caption, address
};

// From the JSON text of the links resource; fields that are missing or not text stay empty.
TLinks ParseLinks(const QByteArray& json);
TLinks LoadLinks();

} // namespace zembrask::app
