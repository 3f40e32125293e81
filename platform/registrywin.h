#pragma once
// The store in the Windows registry: HKEY_CURRENT_USER\Software\Vostan\Tramrok\2.0,
// one registry key per key of the store, integers as REG_DWORD and texts as
// REG_SZ. The registry itself keeps value names exactly and unique without
// regard to case. Built on Windows only (platform/CMakeLists.txt).

#ifdef _WIN32

#include "platform/registry.h"

class WindowsRegistry final : public Registry {
public:
    QString Location() const override;

    bool KeyExists(const QString& key) const override;
    void CreateKey(const QString& key) override;
    void DeleteKey(const QString& key) override;

    QStringList ValueNames(const QString& key) const override;
    ValueType TypeOf(const QString& key, const QString& name) const override;
    std::optional<std::uint32_t> ReadInteger(const QString& key, const QString& name) const override;
    void WriteInteger(const QString& key, const QString& name, std::uint32_t value) override;
    void WriteText(const QString& key, const QString& name, const QString& text) override;
    bool DeleteValue(const QString& key, const QString& name) override;
};

#endif
