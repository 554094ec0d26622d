#include "runtime/module_file.h"

#include <QFile>
#include <QSysInfo>

#include <cstdint>
#include <cstring>

#if defined(__ELF__) && __has_include(<link.h>)
#include <link.h>
#define RUNTIME_CHECKS_ELF 1
#endif

namespace runtime {

namespace {

#ifdef RUNTIME_CHECKS_ELF

// A module of this process's own class and byte order, whose program headers,
// section headers and every part the loader maps lie inside the file.
bool elfWhole(QFile& file) {
    const auto size = static_cast<std::uint64_t>(file.size());
    const auto inside = [size](std::uint64_t offset, std::uint64_t length) {
        return offset <= size && length <= size - offset;
    };
    ElfW(Ehdr) header{};
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header)) return false;
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header.e_ident[EI_DATA] != (littleEndian ? ELFDATA2LSB : ELFDATA2MSB) ||
        header.e_phentsize != sizeof(ElfW(Phdr)))
        return false;
    if (!inside(header.e_phoff, std::uint64_t(header.e_phnum) * header.e_phentsize) ||
        !inside(header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize))
        return false;
    if (!file.seek(qint64(header.e_phoff))) return false;
    for (int index = 0; index < header.e_phnum; ++index) {
        ElfW(Phdr) part{};
        if (file.read(reinterpret_cast<char*>(&part), sizeof part) != qint64(sizeof part)) return false;
        if (part.p_type == PT_LOAD && !inside(part.p_offset, part.p_filesz)) return false;
    }
    return true;
}

#endif

}  // namespace

bool moduleFileWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
#ifdef RUNTIME_CHECKS_ELF
    return elfWhole(file);
#else
    // The loaders of other systems read their own formats, which are not
    // checked here yet.
    return true;
#endif
}

}  // namespace runtime
