/*
 * Reads the maker's addresses from a JSON object into TLinks. Text that is not a JSON object
 * leaves every field empty. Software links are kept only when both caption and address are
 * present. LoadLinks reads the links resource and returns empty links when it cannot be opened.
 */
#include "app/links.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zembrask::app {

TLinks ParseLinks(const QByteArray& json) {
    TLinks links;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    links.maker = root.value("maker").toString();
    links.website = root.value("website").toString();
    links.product = root.value("product").toString();
    links.mail = root.value("mail").toString();
    for (const QJsonValue& item : root.value("software").toArray()) {
        const QJsonObject o = item.toObject();
        const QString caption = o.value("caption").toString();
        const QString address = o.value("address").toString();
        if (!caption.isEmpty() && !address.isEmpty())
            links.software.emplace_back(caption, address);
    }
    return links;
}

TLinks LoadLinks() {
    QFile file(":/links.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseLinks(file.readAll());
}

} // namespace zembrask::app
