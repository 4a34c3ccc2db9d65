// The dimensioning settings of the core's configuration file, read once and kept until the file
// changes (another size, modification time or file): a command that makes many dimensions reads
// the file once, not once a dimension.
#pragma once

// As TQKernelSrv::getProfileInt / getProfileDist on the active configuration file: 1 and the
// value when the key is there, else 0 and the value untouched.
int tqDimProfileInt(const char* section, const char* key, int* value);
int tqDimProfileDist(const char* section, const char* key, double* value);
// The number of times the file was read for a value since the module was loaded.
long tqDimProfileReads();
