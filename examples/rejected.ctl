examples/square.dat examples/square-rejected.ans
