# station lines and result lines: being written
