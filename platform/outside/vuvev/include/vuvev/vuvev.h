// The picture package library "VuVEV.dll": whole files read by path, from plain files or from
// picture packages, which are ZIP archives here (file ending ".pkg"). A path reads, in order:
//   "<package>|<entry>"   the entry of that package;
//   "<folder>\<name>"     the plain file; when there is none, the entry <name> of the first package
//                         in <folder> (packages in name order) that holds it.
// Entry names match without case, with "\" or "/" between folders. Files and entries over
// 64 MiB are not read. Packages are written with the Maker_ functions; MemCompress and
// MemUncompress are zlib's stream format. Every function answers nonzero on success.
#pragma once

#include <cstdint>

#define VUVEV_API extern "C" __attribute__((visibility("default")))

// With a null buffer, *size receives the file's size; otherwise the whole file goes into the
// buffer, which holds *size bytes (too small: 0), and *size receives the file's size.
VUVEV_API int VFS_GetWholeFile(const char* path, void* buffer, unsigned long* size);

// A new package at `path` (replacing one); null when it cannot be created.
VUVEV_API void* Maker_Create(const char* path);
// Adds a file under `entry` (null or empty: the file's name).
VUVEV_API int Maker_AddFile(void* maker, const char* file, const char* entry);
VUVEV_API int Maker_AddMemBlock(void* maker, const char* entry, const void* data, unsigned long size);
// Writes the package's directory and releases the maker (also when it fails).
VUVEV_API int Maker_Finish(void* maker);

// With a null `out`, *outSize receives the largest size the compressed bytes can have; otherwise
// `out` holds *outSize bytes and *outSize receives the size written.
VUVEV_API int MemCompress(const void* in, unsigned long inSize, void* out, unsigned long* outSize);
VUVEV_API int MemUncompress(const void* in, unsigned long inSize, void* out, unsigned long* outSize);

// The entry points as the library's users bind them.
namespace vuvev {
using GetWholeFileFn = int (*)(const char*, void*, unsigned long*);
using MakerCreateFn = void* (*)(const char*);
using MakerAddFileFn = int (*)(void*, const char*, const char*);
using MakerAddMemBlockFn = int (*)(void*, const char*, const void*, unsigned long);
using MakerFinishFn = int (*)(void*);
using MemCompressFn = int (*)(const void*, unsigned long, void*, unsigned long*);
using MemUncompressFn = MemCompressFn;
}  // namespace vuvev
