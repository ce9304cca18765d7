/* A library without imports: exports by name and by ordinal, an entry point that counts, and an
   address in its data that is only right after relocation. */
typedef int BOOL;

static int attach_count;
static int* detach_counter;
static int count_cell = 41;
/* Written by the linker as the preferred address of count_cell: a relocation that matters. */
static int* volatile count_pointer = &count_cell;

BOOL DllMain(void* instance, unsigned reason, void* reserved) {
  (void)instance;
  (void)reserved;
  if (reason == 1) ++attach_count;
  if (reason == 0 && detach_counter) ++*detach_counter;
  return 1;
}

int Twice(int value) { return 2 * value; }
int AttachCount(void) { return attach_count; }
void SetDetachCounter(int* counter) { detach_counter = counter; }
int NextCount(void) { return ++*count_pointer; }
