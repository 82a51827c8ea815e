# window tests: being written
