# climogram tests: being written
