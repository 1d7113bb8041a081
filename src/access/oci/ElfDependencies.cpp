// Reads the dynamic section of a 64-bit ELF file for its DT_NEEDED entries.
#include "access/oci/ElfDependencies.h"

#include <QFile>

#include <elf.h>

#include <cstring>
#include <vector>

namespace dbaccess::oci {

namespace {

// Copies sizeof(T) bytes at offset into value only when the whole object lies inside bytes. The
// bound is tested as two comparisons so that offset plus size never overflows: with 64 bytes,
// offset 60 and an 8-byte T, 8 > 64 - 60 gives false.
template <class T>
bool readAt(const QByteArray& bytes, quint64 offset, T& value) {
    if (offset > static_cast<quint64>(bytes.size()) || sizeof(T) > static_cast<quint64>(bytes.size()) - offset)
        return false;
    std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return true;
}

// The file offset of a virtual address, through the segment that loads it.
bool fileOffset(const std::vector<Elf64_Phdr>& segments, quint64 address, quint64& offset) {
    // Only PT_LOAD segments count, and only over their file size, so an address past p_filesz
    // gives false. A segment at vaddr 0x200000 and file offset 0x1000 maps address 0x200040 to
    // 0x1040.
    for (const Elf64_Phdr& p : segments)
        if (p.p_type == PT_LOAD && address >= p.p_vaddr && address < p.p_vaddr + p.p_filesz) {
            offset = address - p.p_vaddr + p.p_offset;
            return true;
        }
    return false;
}

} // namespace

QStringList neededLibraries(const QString& file) {
    QFile f(file);
    // A file that cannot be opened gives an empty list, as does every later failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Client libraries run to a hundred megabytes; their headers and dynamic section lie near the start.
    const QByteArray bytes = f.read(8 << 20);
    // All reads below see only the bytes read above. The program-header entry size must equal the
    // struct's size, so that each entry can be copied whole.
    Elf64_Ehdr header;
    if (!readAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr))
        return {};
    // If any program header falls outside the bytes read, the whole result is empty.
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!readAt(bytes, header.e_phoff + i * sizeof(Elf64_Phdr), segments[i]))
            return {};

    std::vector<Elf64_Dyn> entries;
    for (const Elf64_Phdr& p : segments) {
        if (p.p_type != PT_DYNAMIC)
            continue;
        // Entries are collected until DT_NULL or the end of the segment's file bytes. Entries from
        // more than one PT_DYNAMIC segment would be appended in turn.
        for (quint64 at = p.p_offset; at + sizeof(Elf64_Dyn) <= p.p_offset + p.p_filesz; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            if (!readAt(bytes, at, entry) || entry.d_tag == DT_NULL)
                break;
            entries.push_back(entry);
        }
    }
    quint64 strings = 0;
    bool haveStrings = false;
    // If DT_STRTAB appears more than once, the last one decides. Its value is a virtual address,
    // so it is mapped back to a file offset.
    for (const Elf64_Dyn& e : entries)
        if (e.d_tag == DT_STRTAB)
            haveStrings = fileOffset(segments, e.d_un.d_ptr, strings);
    if (!haveStrings)
        return {};

    QStringList names;
    for (const Elf64_Dyn& e : entries) {
        if (e.d_tag != DT_NEEDED)
            continue;
        // A DT_NEEDED value is an offset into the string table. A name starting past the bytes
        // read is skipped, and strnlen stops an unterminated name at the end of the buffer.
        const quint64 at = strings + e.d_un.d_val;
        if (at >= static_cast<quint64>(bytes.size()))
            continue;
        const char* text = bytes.constData() + at;
        names << QString::fromLocal8Bit(text, static_cast<qsizetype>(strnlen(text, static_cast<std::size_t>(bytes.size() - at))));
    }
    return names;
}

} // namespace dbaccess::oci
