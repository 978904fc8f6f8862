# The layers of src/, lowest first. A folder may include headers of its own
# folder and of folders on a lower line; folders on one line (the screens)
# never include each other. check_layers.cmake reads this list.
set(TRIBOLEX_LAYERS
  "base shipped"
  "platform"
  "store"
  "calc"
  "shell"
  "entry finish view print lists office"
  "app")
# The screen subsystems: each is a library the application links.
set(TRIBOLEX_SCREENS entry finish view print lists office)
