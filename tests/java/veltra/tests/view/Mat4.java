package veltra.tests.view;

/**
 * Column-major 4 x 4 matrices as OpenGL reads them (row r, column c at 4c + r), for the
 * tests' own view of the camera and the workspace fit. Deliberately written apart from the
 * library's matrices: Gauss-Jordan elimination instead of its LU decomposition.
 */
public final class Mat4 {
    private Mat4() {
    }

    /** a·b in OpenGL's notation (b applies first). */
    public static double[] times(double[] a, double[] b) {
        double[] m = new double[16];
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) {
                double sum = 0;
                for (int k = 0; k < 4; k++) sum += a[4 * k + r] * b[4 * c + k];
                m[4 * c + r] = sum;
            }
        return m;
    }

    /** m·(x, y, z, 1) divided by its w. */
    public static double[] apply(double[] m, double... p) {
        double[] out = new double[4];
        for (int r = 0; r < 4; r++) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
        return new double[] {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    }

    public static double[] inverse(double[] m) {
        double[][] a = new double[4][8];
        for (int r = 0; r < 4; r++) {
            for (int c = 0; c < 4; c++) a[r][c] = m[4 * c + r];
            a[r][4 + r] = 1;
        }
        for (int col = 0; col < 4; col++) {
            int best = col;
            for (int r = col + 1; r < 4; r++) if (Math.abs(a[r][col]) > Math.abs(a[best][col])) best = r;
            if (a[best][col] == 0) throw new AssertionError("singular matrix");
            double[] t = a[col]; a[col] = a[best]; a[best] = t;
            double pivot = a[col][col];
            for (int c = 0; c < 8; c++) a[col][c] /= pivot;
            for (int r = 0; r < 4; r++) {
                if (r == col) continue;
                double f = a[r][col];
                for (int c = 0; c < 8; c++) a[r][c] -= f * a[col][c];
            }
        }
        double[] inv = new double[16];
        for (int r = 0; r < 4; r++) for (int c = 0; c < 4; c++) inv[4 * c + r] = a[r][4 + c];
        return inv;
    }

    /** The world point under a window point (pixels from the bottom left, depth 0..1), as gluUnProject. */
    public static double[] unproject(ReshapeRecord view, double wx, double wy, double depth) {
        int[] v = view.viewport;
        double[] ndc = {2 * (wx - v[0]) / v[2] - 1, 2 * (wy - v[1]) / v[3] - 1, 2 * depth - 1};
        return apply(inverse(times(view.projection, view.modelview)), ndc);
    }

    /** The window point (pixels from the bottom left, depth) of a world point, as gluProject. */
    public static double[] project(ReshapeRecord view, double x, double y, double z) {
        double[] ndc = apply(times(view.projection, view.modelview), x, y, z);
        int[] v = view.viewport;
        return new double[] {v[0] + v[2] * (ndc[0] + 1) / 2, v[1] + v[3] * (ndc[1] + 1) / 2, (ndc[2] + 1) / 2};
    }
}
