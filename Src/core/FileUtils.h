#pragma once
// Paths and safe file writing.
//
// Paths use "/" only; a "\" is a byte of a name like any other (a file may be called "a\b.txt"). Only
// a path as settings and older files store it gives a leading "\" a meaning (StoredPath). File names
// are case-sensitive here, yet the program's data folders are addressed with differing case
// ("bitmaps/" and "Bitmaps/"): ResolvePath finds the one that exists.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct stat;
// The record of this process's saves in progress (FileUtils.cpp).
class SaveRecord;

// Joins a directory and a name with exactly one "/". An absolute name stays as it is; an empty
// directory gives the name.
wxString JoinPath(const wxString& dir, const wxString& name);
std::string JoinPath(const std::string& dir, const std::string& name);
bool IsAbsolutePath(const wxString& path);
// The path with "/" only, single separators and no "." segments (a ".." takes away the name before
// it where there is one); the name alone is not touched otherwise, and no file is looked at.
wxString NormalPath(const wxString& path);
// `path` as it is when absolute (or with a drive), else joined to `base`; both normalised.
wxString AbsolutePath(const wxString& path, const wxString& base);
// A path as settings and older files store it, in the form this system uses: a leading single "\" (a
// folder on the working directory's drive, as in "\tle") is taken relative to the working directory
// instead of the root. A name with a drive ("c:") stays as it is; any other "\" is part of a name.
wxString StoredPath(const wxString& path);
// The existing path that matches with every component compared without regard to case, preferring
// an exact match; the path itself (with slashes) when nothing matches.
wxString ResolvePath(const wxString& path);

// Why the folder cannot be listed, in the system's words ("No such file or directory", "Not a
// directory", "Permission denied"); empty when it can.
std::string FolderRefusal(const wxString& path);

// Why a file of this status is no plain file: the system's text for a folder, "it is not a plain
// file" for anything else (a named pipe, a device, a socket); empty for a plain file.
std::string NotPlainFileReason(const struct stat& st);
// Opens the plain file at path with the flags of open(2) (`mode` for a file that O_CREAT makes) and
// gives its status. The open never waits: a named pipe or a device in the file's place is refused at
// once, where a plain open would wait for a writer or a line that may never come. The descriptor, or
// -1 with the reason in the system's words (NotPlainFileReason for a path that is no plain file); the
// reason is left empty when no file of that name exists.
int OpenPlainFile(const std::string& path, int flags, struct stat& st, std::string* reason, int mode = 0666);

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so that the target is either the old file or the complete new one. On failure the old file
// is untouched and the error text says why.
// - The temporary file has no name while it is written (O_TMPFILE), where the file system allows:
//   a process that ends half-way leaves nothing behind. It is given a name only to be renamed over
//   the target, or none at all where it takes a name no file has. Where the file system makes only
//   named files, the name is given at once.
// - A name is hidden and named after the program, not after the target, so that any name the file
//   system takes can be saved and no file of the user's is mistaken for one (IsAtomicWriteTempName).
//   It is written down in the record of saves in progress before it is given (SetSaveRecordFolder),
//   so that the next start finds it in any folder. The file is locked while it lives: the start-up
//   sweep of another running copy of the program leaves it alone.
// - A symbolic link (or a chain of them) is followed to its final target, which is written: the link
//   stays a link. The temporary file lies beside that target, so the rename stays within one folder.
// - The new file gets the old file's permission bits (0644 for a new file, or `newFileMode` when
//   given).
// - Bytes equal to what the file holds are not written: the call succeeds and the file keeps its
//   inode, time and links, even where it could not be written.
// - A file the user may not write (MayWrite), or one in a folder he may not write, is not replaced:
//   the call fails and says so. Renaming needs only the folder's right, so without this a protected
//   file would be overwritten.
bool WriteFileAtomic(const wxString& path, const std::string& bytes, wxString* error = nullptr,
                     int newFileMode = -1);
// The same, giving the reason alone ("Permission denied", "the file is write-protected") for a
// message of the caller's.
bool WriteFileAtomicWithReason(const wxString& path, const std::string& bytes, std::string* reason,
                               int newFileMode = -1);
// "Error while writing file <path>: <reason>", as WriteFileAtomic words its failure.
wxString WriteErrorText(const wxString& path, const std::string& reason);
// A file written a piece at a time, by the rules of WriteFileAtomic: the pieces go to the temporary
// file (through a buffer of its own, so that memory stays the same however long the file grows), and
// the file takes the target's place only at Commit. Until then, and when the writer goes or is
// abandoned without it, the target is what it was. A run killed half-way leaves nothing under the
// target's name, and its temporary file (where the file system gave it a name) is written down for
// the next start.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  // Starts the file; false, with the reason, when the path cannot be written at all. A target the
  // user may not write is refused only by Commit, and only when the bytes differ from its own.
  bool Open(const wxString& path, std::string* reason, int newFileMode = -1);
  // Starts a file that is to be new: at Commit it takes `path`, or, when some file has taken that
  // name meanwhile (another copy of the program, the user), the first free name FreeFileName gives;
  // it never replaces a file nor writes through a link. Nothing holds the name until then, so that a
  // run cut short leaves no file under it. A folder the file cannot be made in is refused here, at
  // once, not after the work.
  bool OpenNew(const wxString& path, std::string* reason, int newFileMode = -1);
  // False once a piece could not be written (WriteFailure, and Commit, then say why).
  bool Write(const char* data, size_t size);
  bool Write(const std::string& bytes);
  std::string WriteFailure() const;
  // The file in the target's place (left alone when it holds the same bytes); false, with the
  // reason, when it could not be, and the target is then what it was.
  bool Commit(std::string* reason);
  // Drops what was written.
  void Abandon();
  bool IsOpen() const { return m_open; }
  // The file's name after its Commit: for OpenNew the name it took, which may differ from the one
  // asked; otherwise the final target of the path's links.
  wxString Placed() const { return wxString::FromUTF8(m_target); }

 private:
  static constexpr size_t kBufferBytes = 65536;
  bool Flush();
  bool WriteAll(const char* data, size_t size);
  bool TargetHoldsWritten();
  // Starts the temporary file for m_target, which exists with the status given, or not (null).
  bool Start(const struct stat* existing, bool isNew, std::string* reason, int newFileMode);
  // Makes the temporary file with a hidden name beside the target, written down first, and locks it
  // for as long as it stays open; -1 with the system's error when it cannot be made.
  int MakeNamedTempFile(const std::string& folder, int& error);
  // Gives the unnamed temporary file a hidden name beside the target, written down first; 0 or the
  // system's error.
  int NameTempFile();
  // Writes m_tmp down in the record in force before the file has that name; on the disk first when
  // the name is to live while the file is written.
  void RecordTempName(bool durable);
  // Closes the file that has taken its name and puts the name itself on disk.
  bool Settle();
  // Strikes the temporary name out of the record once it has gone.
  void EndRecord();

  std::string m_target, m_tmp, m_protection, m_buffer;
  // Where the temporary name is written down while it lives; none without a record.
  std::shared_ptr<SaveRecord> m_record;
  std::string m_recorded;
  // The temporary file has no name (yet).
  bool m_unnamed = false;
  int m_fd = -1;
  int m_mode = 0644;
  bool m_setMode = false;
  bool m_open = false;
  bool m_new = false;
  bool m_targetExists = false;
  int m_error = 0;
  unsigned long long m_targetSize = 0, m_written = 0;
};

// `path` when no file (nor link, nor anything else) has that name; else the first free of "<stem> (2)<ext>",
// "<stem> (3)<ext>" ..., the extension being what follows the name's last dot. A name of such a series
// ("<stem> (2)<ext>") goes on with the numbers after its own, not a series of its own.
wxString FreeFileName(const wxString& path);

// The lines joined with "\n" (and a final "\n"), UTF-8, written atomically.
bool WriteLinesAtomic(const wxString& path, const wxArrayString& lines, wxString* error = nullptr,
                      int newFileMode = -1);

// Whether the user may write an existing file or folder. The system's own answer (access) is always
// yes for the superuser, so a file or folder without a single write bit counts as protected as well:
// that is how a user says "leave this alone" to every account alike. A path that does not exist
// (or cannot be looked at) is not refused here; the write itself then says why it fails.
bool MayWrite(const std::string& path);
using WriteAccessCheck = std::function<bool(const std::string& path)>;
// Puts a check in the place of the one above, for every writer (a test that runs as the superuser
// plays a file of another user this way); an empty function brings the default back. Gives the
// check it replaced. Set it only while no other thread writes.
WriteAccessCheck SetWriteAccessCheck(WriteAccessCheck check);
// The check in force: MayWrite, or the one a test put in its place.
bool UserMayWrite(const std::string& path);
// The path a write of `path` goes to: the final target of its symbolic links, or the path itself.
// False, with the reason, when the links go round in a circle or too deep.
bool FinalLinkTarget(const std::string& path, std::string& target, std::string* reason = nullptr);
using ReadAccessCheck = std::function<bool(const std::string& path)>;
// Puts a check of the user's right to read an existing file in the place of the system's, for every
// reader (ReadFileBytes and all that read through it): a path it refuses reads as a file the user may
// not read. A test that runs as the superuser, who reads everything, plays a file of mode 0200 this
// way. An empty function brings the system's answer back. Gives the check it replaced. Set it only
// while no other thread reads.
ReadAccessCheck SetReadAccessCheck(ReadAccessCheck check);
// False only where such a check is in force and refuses the path.
bool UserMayRead(const std::string& path);
// True when WriteFileAtomic would refuse the path for want of the user's right: its final target
// exists and may not be written, or the folder the target lies in may not be written.
bool IsWriteProtected(const wxString& path);

// A temporary file of WriteFileAtomic: ".kestravon-", six letters or digits, ".tmp". One is left only
// when a save was cut short (the program killed, the machine down).
bool IsAtomicWriteTempName(const std::string& name);
bool IsAtomicWriteTempName(const wxString& name);
// A temporary file the start removed.
struct RemovedTempFile {
  std::string path;
  unsigned long long size = 0;
  // Where the save had already placed the file under its own name (the temporary name was its
  // second one, not yet taken away): that file, which is whole. Empty when the temporary file held
  // the only copy of a save that was cut short.
  std::string wholeAs;
};
// Removes the temporary files of that form from a folder, and from the folder of the final target of
// every symbolic link in it, but not one that a running writer holds locked (another copy of the
// program saving meanwhile). Nothing in a folder the user may not write is touched. Gives the paths
// removed, and in `files` (when given) what each was, in the same order.
std::vector<std::string> RemoveStaleTempFiles(const wxString& dir, std::vector<RemovedTempFile>* files = nullptr);

// The folder of the record of saves in progress: every temporary file that gets a name is written
// down there before it has it, and struck out once it has gone, so that the start after a crash
// finds it in whatever folder it lies. The record is a hidden file of this process, there only while
// a temporary name is, and locked meanwhile (an empty folder: no record). A folder that does not
// exist or may not be written keeps no record, and the saves go on without. Set it while no save is
// under way.
void SetSaveRecordFolder(const wxString& folder);
// Takes up the records in the folder that copies of the program left when they ended without
// clearing them (killed, the machine down): removes every temporary file they name that is still
// there and nobody holds locked, in any folder, and then the record. The record of a copy that still
// runs is left alone.
std::vector<RemovedTempFile> RemoveRecordedTempFiles(const wxString& folder);
// A file of that record: ".kestravon-", six letters or digits, ".saves".
bool IsSaveRecordName(const std::string& name);

// What the writer may ask of the file systems it writes to, each used only where a file system has
// it. A test plays a file system without some of them (an older kernel's, a network share's) by
// turning them off. Gives the set it replaced; set it only while no other thread writes.
struct WriterAbilities {
  // A file made without a name (O_TMPFILE) and named only at its commit.
  bool unnamedFiles = true;
  // A rename that refuses a name that is taken (RENAME_NOREPLACE).
  bool renameWithoutReplacing = true;
};
WriterAbilities SetWriterAbilities(WriterAbilities abilities);
