package veltra.testkit;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;

/**
 * Runs the {@link Test} methods of a suite class in declaration-name order and exits
 * with 0 when all passed, 1 otherwise. Arguments, when given, select cases by name.
 */
public final class Suite {
    private Suite() {
    }

    public static void run(Class<?> suiteClass, String[] args) {
        List<Method> cases = new ArrayList<>();
        for (Method m : suiteClass.getMethods()) {
            if (m.isAnnotationPresent(Test.class)) cases.add(m);
        }
        cases.sort(Comparator.comparing(Method::getName));
        List<String> selected = Arrays.asList(args);
        int failed = 0, run = 0;
        for (Method m : cases) {
            if (!selected.isEmpty() && !selected.contains(m.getName())) continue;
            run++;
            long t0 = System.nanoTime();
            try {
                Object suite = suiteClass.getDeclaredConstructor().newInstance();
                m.invoke(suite);
                System.out.printf("PASS %s (%d ms)%n", m.getName(), (System.nanoTime() - t0) / 1_000_000);
            } catch (InvocationTargetException e) {
                failed++;
                System.out.printf("FAIL %s (%d ms)%n", m.getName(), (System.nanoTime() - t0) / 1_000_000);
                e.getCause().printStackTrace(System.out);
            } catch (ReflectiveOperationException e) {
                failed++;
                System.out.printf("FAIL %s: %s%n", m.getName(), e);
            }
        }
        System.out.printf("%s: %d of %d cases passed%n", suiteClass.getSimpleName(), run - failed, run);
        System.exit(failed == 0 && run > 0 ? 0 : 1);
    }
}
