// The stack check compiled into every function of the browser build calls this when a function
// would take the stack past its end: the run ends with the stack overflow's report and status,
// as on the other hosts, instead of the runtime's abort.
mergeInto(LibraryManager.library, {
  __handle_stack_overflow__deps: ['proc_exit'],
  __handle_stack_overflow: function() {
    _proc_exit(Module['host'].stackOverflow());
  },
});
