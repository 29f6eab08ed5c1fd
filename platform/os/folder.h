#pragma once

#include <vector>

#include "platform/os/file.h"

namespace tarnwick {

/// A handle on one folder that confines what is done through it. Paths are relative to the folder and
/// are walked one element at a time; ".." and symbolic links are refused, so none can lead outside.
class Folder {
public:
    /// An entry as reading the folder gives it, without following links.
    struct Entry {
        std::string name;
        bool isFolder;
        bool isLink;
    };

    static Result<Folder> open(std::string_view path);

    [[nodiscard]] int handle() const { return self.handle(); }

    Result<Folder> subfolder(std::string_view path) const;

    /// `flags` are those of open(2); a file that they create is private.
    Result<File> openFile(std::string_view path, int flags) const;

    /// Describes a final symbolic link itself.
    Result<FileStatus> status(std::string_view path) const;

    /// Creates one private folder.
    Status makeFolder(std::string_view path) const;

    /// All but "." and "..", sorted by the bytes of their names.
    Result<std::vector<Entry>> entries() const;

private:
    explicit Folder(File self) : self(std::move(self)) {}

    template <class Call>
    Result<int> callBelow(std::string_view operation, std::string_view path, Call call) const;

    File self;
};

} // namespace tarnwick
