/* Loaded into a program by a test (LD_PRELOAD) to end it as kill -9 does at the moment a save places
 * its file: just before a rename or a link gives a file a name that contains the text of
 * KV_KILL_BEFORE_PLACING, or just after one has given it a name that contains KV_KILL_AFTER_PLACING.
 * The hidden names of the program's temporary files (".kestravon-...") are not places of a file: the
 * run goes on through them to the name the save is for. Every other call passes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

static int Names(const char* to, const char* variable) {
  const char* part = getenv(variable);
  if (!part || !*part || !to) return 0;
  const char* name = strrchr(to, '/');
  name = name ? name + 1 : to;
  if (strncmp(name, ".kestravon-", 11) == 0) return 0;
  return strstr(to, part) != NULL;
}

static void Before(const char* to) {
  if (Names(to, "KV_KILL_BEFORE_PLACING")) raise(SIGKILL);
}

static int After(const char* to, int result) {
  if (result == 0 && Names(to, "KV_KILL_AFTER_PLACING")) raise(SIGKILL);
  return result;
}

typedef int (*Rename)(const char*, const char*);
typedef int (*RenameAt)(int, const char*, int, const char*);
typedef int (*RenameAt2)(int, const char*, int, const char*, unsigned int);
typedef int (*LinkAt)(int, const char*, int, const char*, int);

int rename(const char* from, const char* to) {
  static Rename real;
  if (!real) real = (Rename)dlsym(RTLD_NEXT, "rename");
  Before(to);
  return After(to, real(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static RenameAt real;
  if (!real) real = (RenameAt)dlsym(RTLD_NEXT, "renameat");
  Before(to);
  return After(to, real(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  static RenameAt2 real;
  if (!real) real = (RenameAt2)dlsym(RTLD_NEXT, "renameat2");
  Before(to);
  return After(to, real(fromDir, from, toDir, to, flags));
}

int link(const char* from, const char* to) {
  static Rename real;
  if (!real) real = (Rename)dlsym(RTLD_NEXT, "link");
  Before(to);
  return After(to, real(from, to));
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static LinkAt real;
  if (!real) real = (LinkAt)dlsym(RTLD_NEXT, "linkat");
  Before(to);
  return After(to, real(fromDir, from, toDir, to, flags));
}
