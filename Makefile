# The two commands of the README. Both install what is missing, configure and build first.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-sanitize bench clean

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

# The unit and screen tests again under AddressSanitizer and UndefinedBehaviorSanitizer (CI runs it).
SANITIZE_BUILD ?= build-sanitize
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_SANITIZE=ON -DQUILLORA_WINDOWS_HOST=OFF $(CMAKE_FLAGS) > /dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target unit_and_ui_tests
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen TZ=Asia/Kolkata ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R '^(unit|ui)_'

bench: build
	@ls $(BUILD)/out/bench_* >/dev/null 2>&1 && for b in $(BUILD)/out/bench_*; do $$b; done || echo "no benchmarks built"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
