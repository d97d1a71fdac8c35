/*
 * The file layer: every file mixcore reads or writes goes through these
 * calls over buffered streams. Callers get small integer results instead of
 * stream errors, and the data-file helpers take names relative to the data
 * directory /usr/sddata/, where every persisted record, picture and caption
 * lives.
 *
 * Whole-file writes of the data directory are crash-safe: the bytes go to a
 * temporary file beside the target, which is synced and renamed over it, so
 * after a power cut a record file holds either its old or its new image.
 *
 * No open follows a link in the last component of its path or waits for a
 * FIFO or a device: only a regular file is used, and anything else in its
 * place counts as a missing file ("not a regular file: %s").
 *
 * Main thread only: the data-file helpers share static stream slots.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <sys/types.h>

/* Open-mode bits. Several bits may be set; see File_Open for precedence. */
enum : uint8_t {
    FILE_MODE_READ = 0x01,          /* "r"; the data-file open wants the file to exist */
    FILE_MODE_WRITE = 0x02,         /* "w" when no other bit selects a mode */
    FILE_MODE_CREATE_NEW = 0x04,    /* "w" */
    FILE_MODE_CREATE_ALWAYS = 0x08, /* "w" */
    FILE_MODE_UPDATE = 0x10,        /* "r+" */
    FILE_MODE_UPDATE_AT = 0x20,     /* "r+" */
};

/* Result codes of the handle operations. */
enum : int { FILE_OK = 0, FILE_NO_FILE = 4, FILE_INVALID_MODE = 19 };

/* Every path is built in a buffer of this size (at most 255 characters). */
enum { FILE_PATH_MAX = 256 };

#define FILE_DATA_DIR "/usr/sddata/"

/* A slot for one open stream (null: not open). */
struct FileHandle {
    FILE *stream;
};

/* Results of File_OpenRegular besides a descriptor. */
enum : int { FILE_OPEN_FAILED = -1, FILE_NOT_REGULAR = -2 };

/* open(2) of a regular file only: never follows a link in the last
 * component and never waits (O_NOFOLLOW | O_NONBLOCK are added to flags).
 * A descriptor for board_* calls; FILE_OPEN_FAILED with errno set, or
 * FILE_NOT_REGULAR for a link, FIFO, directory or device. Prints nothing. */
int File_OpenRegular(const char *path, int flags, mode_t mode = 0);
/* The same as a stream ("r", "r+" or "w"); null on either failure. */
FILE *File_OpenRegularStream(const char *path, const char *mode);

/* Precedence when several bits are set: 0x08, 0x04, 0x01, 0x10/0x20, 0x02.
 * 0 done; 4 the open failed ("open file %s error") or the path is not a
 * regular file; 19 no usable bit. */
int File_Open(FileHandle *h, const char *path, uint8_t mode);
/* 0 closed; 4 not open. */
int File_Close(FileHandle *h);
/* 0 removed; 4 failed. */
int File_Remove(const char *path);
/* 1 when something exists at the path, else 0. */
int File_Exists(const char *path);
/* Size of the open file, the position back at the start; 0 when not open. */
uint32_t File_GetSize(FileHandle *h);
/* Positions from the start of the file. 0 / 4. */
int File_Seek(FileHandle *h, uint32_t offset);
/* Up to n bytes; *count = bytes read. 0 / 4 (not open or a stream error). */
int File_Read(FileHandle *h, void *buf, uint32_t n, uint32_t *count);
/* n bytes; *count = bytes written. 0 / 4. */
int File_Write(FileHandle *h, const void *buf, uint32_t n, uint32_t *count);

/* Opens /usr/sddata/<name>: with bit 0x01 a missing file gives 4 silently;
 * with bit 0x08 it tries 0x06, then 0x02; else File_Open with the bits. */
int File_OpenData(FileHandle *h, const char *name, uint8_t mode);
/* 0 / 4. */
int File_RemoveData(const char *name);
/* Reads min(file size, max) bytes; returns the number actually read, 0 when
 * the file cannot be opened. */
uint32_t File_ReadData(const char *name, void *buf, uint32_t max);
/* Replaces the whole file with n bytes (crash-safe). 1 done, 0 failed. */
int File_WriteData(const char *name, const void *buf, uint32_t n);
/* File_WriteData for a file outside the data directory (a full path). */
int File_ReplaceFile(const char *path, const void *buf, uint32_t n);
/* Writes n bytes at offset of an existing file, then flushes and syncs it.
 * Never creates the file. 1 / 0. */
int File_WriteDataAt(const char *name, const void *buf, uint32_t offset, uint32_t n);
/* Creates /usr/sddata/ and any missing parent (start-up). */
void File_InitDataDir();
/* Creates every missing directory of the path that a "/" follows.
 * 0 / -1 ("mkdir   error"). */
int File_MakeDirs(const char *path);

/* out (FILE_PATH_MAX bytes) = dir, a "/" unless dir ends in one, then name.
 * 0 done; -1 when the result would not fit (out then holds ""). */
int File_JoinPath(const char *dir, const char *name, char *out);
/* Removes a file, or everything inside a directory (the directory itself
 * stays). Symbolic links are removed, never followed. 1 when a directory
 * cannot be read, else 0. */
int File_RemoveTree(const char *path);

/* Closes the shared slots (start-up state for tests). */
void File_ResetState();
