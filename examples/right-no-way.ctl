examples/bridge.dat examples/bridge-no-way.ans
