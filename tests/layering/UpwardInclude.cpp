// Built once per layer with KOBARU_UPWARD_HEADER naming a header of a layer above it: the build must
// fail to find that header.
#include KOBARU_UPWARD_HEADER
