#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Qt asks the factories for each class of an object, from its own class up.
// A window whose class derives from QWidget itself has no interface of its
// own in Qt, which gives it the role of a client area (a "filler").
QAccessibleInterface* WindowOfItsOwn(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow())
        return nullptr;
    const QMetaObject* type = object->metaObject();
    if (className != QLatin1StringView(type->className()) || type->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    const Qt::WindowType kind = widget->windowType();
    if (kind != Qt::Window && kind != Qt::Tool && kind != Qt::Dialog)
        return nullptr;
    return new QAccessibleWidget(widget, kind == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(WindowOfItsOwn);
}
