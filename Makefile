# The two commands of the README. Both install what is missing, configure and build first.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/out/quillora

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen TZ=Asia/Kolkata ctest --output-on-failure -j $(JOBS)

bench: build
	@ls $(BUILD)/out/bench_* >/dev/null 2>&1 && for b in $(BUILD)/out/bench_*; do $$b; done || echo "no benchmarks built"

clean:
	rm -rf $(BUILD)
