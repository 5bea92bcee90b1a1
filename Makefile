# make run   builds the program and starts it (needs a display)
# make test  builds everything and runs every test (starts its own X servers)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps test-deps lint format clean

run: deps build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "hueplate needs a display: no DISPLAY or WAYLAND_DISPLAY is set."; \
	  echo "Run it from a desktop session, or start a virtual one, e.g.:"; \
	  echo "  Xvfb :1 & DISPLAY=:1 make run"; \
	  exit 1; \
	fi
	$(BUILD)/hueplate

test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 120

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps test

lint: build
	run-clang-tidy -quiet -p $(BUILD) '$(CURDIR)/(app|chart|copy|tests)/' 2>/dev/null | grep -E 'warning:|error:' || echo "clang-tidy: clean"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
