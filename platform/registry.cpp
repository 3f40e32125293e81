#include "platform/registry.h"

#include <QSettings>

#include "platform/registryfile.h"
#ifdef _WIN32
#include "platform/registrywin.h"
#endif

using namespace Qt::StringLiterals;

std::unique_ptr<Registry> Registry::ForCurrentUser()
{
#ifdef _WIN32
    return std::make_unique<WindowsRegistry>();
#else
    // The file that Qt keeps for the program's organisation and application
    // ($XDG_CONFIG_HOME/Vostan/Tramrok.ini on Linux).
    const QSettings user(QSettings::IniFormat, QSettings::UserScope, u"Vostan"_s, u"Tramrok"_s);
    return std::make_unique<FileRegistry>(user.fileName());
#endif
}

std::unique_ptr<Registry> Registry::InFile(const QString& path)
{
    return std::make_unique<FileRegistry>(path);
}
